#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/StateMachine.h"
#include "Game/Camera/CameraEffect.h"

class CameraComponent;
class GameObject;
class TransformComponent;

// The level camera: six states placing the "Camera" object and sizing its view, switched by name,
// with at most one camera effect laid over the state's placement. Lives in the "Camera" object's
// brain; everything else finds it there by the name "CameraMachine".
class CameraMachine : public StateMachine
{
    VORLUNE_TYPE(CameraMachine, "StateMachine")

public:
    static constexpr const char* kFinalArenaLevel = "./data/Levels/FinalArena.lvl";

    // The six states, CameraFollowStateIdle current (without its Enter).
    CameraMachine();

    // Copies of the camera object get no camera machine.
    StateMachine* CloneMachine() override { return nullptr; }
    // Finds "Player", "Camera" and their components in the first space (one console line for
    // whatever is missing: the camera then stands still), frames the final arena, initialises the
    // states.
    void Initialize() override;
    // The pending switch and the state's tick, the debug shake while G is held, the effects.
    void Update() override;
    bool Edit() override;
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;

    // Back to the ordinary follow camera (the switch at the next Update; the fields at once).
    void ResetToFollow();
    void SetLookDown(bool lookDown) { mLookDown = lookDown; }
    void SetFocusPoint(const glm::vec3& point) { mFocusPoint = point; }

    // Dropped while an effect runs, when the camera is missing, or for a type without a function.
    void AddEffect(const CameraEffect& effect);
    void UpdateEffects();
    // Ends the type 1 shakes now; the others take one extra step and run on.
    void StopShakes();

    // Camera, player, camera component: all found at Initialize.
    bool HasPartners() const { return mCameraTransform && mPlayerTransform && mCameraComponent; }
    glm::vec2 GetViewSize() const;
    void SetViewSize(const glm::vec2& size) const;
    TransformComponent* GetCameraTransform() const { return mCameraTransform; }

    template <class T>
    T* FindCameraState() const
    {
        return dynamic_cast<T*>(FindState(T::StaticTypeName()));
    }

    TransformComponent* mCameraTransform = nullptr;
    TransformComponent* mPlayerTransform = nullptr;
    CameraComponent* mCameraComponent = nullptr;
    glm::vec3 mFocusPoint{0.0f, 0.0f, 20.0f};
    float mTransitionTime = 1.0f; // seconds of every state blend
    bool mLookDown = false;
    std::vector<CameraEffect> mEffects; // at most one
    glm::vec2 mViewRectangle{0.0f};
    float mYOffset = 0.0f;
    float mTopMargin = 0.0f;
    float mBotMargin = 0.0f;
    float mRightMargin = 0.0f;
    float mLeftMargin = 0.0f;

private:
    // Removes the first effect matching the finished one and puts the camera at its saved position.
    void RemoveEffect(const CameraEffect& finished);
    void DrawMargins() const;
};

// The "CameraMachine" of the camera object's brain; null without object, brain or machine.
CameraMachine* FindCameraMachine(const GameObject* cameraObject);
