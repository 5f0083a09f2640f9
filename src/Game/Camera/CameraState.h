#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/State.h"

class CameraMachine;

// What every state of the camera machine shares: the link to the machine and the small reads and
// writes its Update is made of (camera and player positions, the view size, the blend step).
class CameraState : public State
{
    VORLUNE_TYPE(CameraState, "State")

public:
    explicit CameraState(const char* stateName) : State(stateName) {}

    // Machine link = the state's machine; time in state 0.
    void Initialize() override;

    CameraMachine* GetCameraMachine() const { return mCamera; }

    CameraMachine* mCamera = nullptr;

protected:
    static float FrameTime();
    // progress + dt / T; a transition time of 0 (or less) finishes every blend at once, even in a
    // frame of no time.
    float Advance(float progress) const;
    glm::vec3 CameraPosition() const;
    glm::vec2 PlayerPosition() const;
    void SetCameraPosition(const glm::vec3& position) const;
    glm::vec2 GetViewSize() const;
    void SetViewSize(const glm::vec2& size) const;
    // from x (1 - progress) + to x progress, written only while progress is below 1 (so a blend
    // stops one step short of its target and keeps that size).
    void BlendView(float progress, const glm::vec2& from, const glm::vec2& to) const;
    // The camera machine has its camera, player and view; every Update needs them.
    bool Ready() const;
};
