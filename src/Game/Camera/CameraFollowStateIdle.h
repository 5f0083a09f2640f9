#pragma once
#include "Game/Camera/CameraState.h"

// Ordinary play: follows the player loosely, chasing when the player is too far and easing in
// otherwise, with the Y offset ramped in over half the transition time and the ground slam's
// look-down.
class CameraFollowStateIdle : public CameraState
{
    VORLUNE_TYPE(CameraFollowStateIdle, "CameraState")

public:
    static constexpr float kLookDownReach = 450.0f;
    static constexpr float kRecentreDelay = 1.0f; // seconds off-centre before recentring
    static constexpr float kDeadBand = 10.0f;

    CameraFollowStateIdle() : CameraState("CameraFollowStateIdle") {}

    void Enter() override;
    void Update() override;

    float mProgress = 0.0f;
    float mRampTimer = 0.0f;
    glm::vec3 mWorking{0.0f};
    glm::vec2 mStartViewSize{1280.0f, 720.0f};
    glm::vec2 mFocusSize{1280.0f, 720.0f};
    float mMaxDistanceX = 125.0f;
    float mMaxDistanceY = 125.0f;
    float mStillnessTimer = 0.0f;
    float mYOffSet = 125.0f; // the target the current offset ramps to
    float mCurrentYOffset = 0.0f;

private:
    // Clears the machine's look-down flag once the player is a quarter view away.
    void ReleaseLookDown(const glm::vec3& camera, const glm::vec2& player) const;
};
