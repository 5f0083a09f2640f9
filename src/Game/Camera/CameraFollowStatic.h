#pragma once
#include "Game/Camera/CameraState.h"

// Follows the player horizontally at a fixed height and blends the view to the focus size.
class CameraFollowStatic : public CameraState
{
    VORLUNE_TYPE(CameraFollowStatic, "CameraState")

public:
    CameraFollowStatic() : CameraState("CameraFollowStatic") {}

    void Enter() override;
    void Update() override;

    float mHeight = 0.0f;
    float mProgress = 0.0f;
    glm::vec2 mRememberedViewSize{0.0f};
    glm::vec2 mFocusSize{1280.0f, 720.0f};
};
