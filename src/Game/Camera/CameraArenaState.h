#pragma once
#include "Game/Camera/CameraState.h"

// Keeps the camera inside an arena rectangle: blends in from outside the bounds, then follows the
// player on each axis only while the player is strictly inside that axis's bounds. Bounds are
// absolute world coordinates.
class CameraArenaState : public CameraState
{
    VORLUNE_TYPE(CameraArenaState, "CameraState")

public:
    static constexpr float kReturnReach = 3.0f;

    CameraArenaState() : CameraState("CameraArenaState") {}

    void Enter() override;
    void Update() override;

    // The centre and the bounds: bounds = centre + margins (left and bottom subtracted).
    void SetArena(const glm::vec2& viewRectangle, const glm::vec2& centre, float yOffset, float left, float right,
                  float bottom, float top);

    glm::vec2 mViewRectangle{0.0f};
    glm::vec2 mRememberedViewSize{0.0f};
    glm::vec2 mCenter{0.0f};
    glm::vec3 mRememberedPosition{0.0f};
    glm::vec3 mEntryTarget{0.0f};
    float mYOffset = 0.0f;
    float mTopBound = 0.0f;
    float mBottomBound = 0.0f;
    float mRightBound = 0.0f;
    float mLeftBound = 0.0f;
    float mProgress = 0.0f;
    // Set when a purification hands the camera back here: blend back to the centre first.
    bool mReturn = false;

private:
    bool IsOutside(const glm::vec3& camera) const;
};
