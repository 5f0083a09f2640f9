#pragma once
#include "Game/Camera/CameraState.h"

// The hoverboard ride: follows the player tightly at depth 20 and blends the view to the focus size.
class CameraHoverboardState : public CameraState
{
    VORLUNE_TYPE(CameraHoverboardState, "CameraState")

public:
    CameraHoverboardState() : CameraState("CameraHoverboardState") {}

    void Enter() override;
    void Update() override;

    glm::vec2 mRememberedViewSize{0.0f};
    glm::vec2 mFocusSize{0.0f};
    float mProgress = 0.0f;
};
