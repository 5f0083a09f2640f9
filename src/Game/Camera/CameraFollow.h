#pragma once
#include "Engine/LogicComponent.h"

// Moves the camera after the player within margins.
class CameraFollow : public LogicComponent
{
    VORLUNE_TYPE(CameraFollow, "LogicComponent")

public:
    CameraFollow() : LogicComponent("CameraFollow") {}
};
