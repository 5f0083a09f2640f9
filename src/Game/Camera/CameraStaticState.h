#pragma once
#include "Game/Camera/CameraState.h"

// Moves the camera to a fixed point and blends the view to the focus size; stays where the blend
// left it.
class CameraStaticState : public CameraState
{
    VORLUNE_TYPE(CameraStaticState, "CameraState")

public:
    CameraStaticState() : CameraState("CameraStaticState") {}

    void Enter() override;
    void Update() override;

    float mProgress = 0.0f;
    glm::vec3 mRememberedPosition{0.0f};
    glm::vec3 mFocusPosition{0.0f}; // z is the camera's own depth, taken at Enter
    glm::vec2 mRememberedViewSize{0.0f};
    glm::vec2 mFocusSize{0.0f};
};
