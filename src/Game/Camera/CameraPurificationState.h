#pragma once
#include <string>

#include "Game/Camera/CameraState.h"

// The purification zoom: the view shrinks to half its size over 4 seconds under a bounce effect,
// then the camera goes back to the state it came from.
class CameraPurificationState : public CameraState
{
    VORLUNE_TYPE(CameraPurificationState, "CameraState")

public:
    static constexpr float kTimeScale = 0.25f; // 4 seconds in all

    CameraPurificationState() : CameraState("CameraPurificationState") {}

    void Enter() override;
    void Update() override;

    // The state to go back to. Its own name is ignored: the zoom would never end.
    void SetReturnState(const std::string& stateName);

    std::string mReturnState;
    glm::vec2 mRememberedViewSize{0.0f};
    float mTimer = 0.0f;
};
