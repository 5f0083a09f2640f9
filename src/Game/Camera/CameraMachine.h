#pragma once
#include "Engine/StateMachine.h"

class TransformComponent;

// The camera's states.
class CameraMachine : public StateMachine
{
    VORLUNE_TYPE(CameraMachine, "StateMachine")

public:
    CameraMachine() : StateMachine("CameraMachine") {}

    // Caches the "Camera" object's transform (scene's first space), then starts the states.
    void Initialize() override;

    // The "Camera" object's transform, once initialised; what the spline playback moves.
    TransformComponent* mCameraTransform = nullptr;
};
