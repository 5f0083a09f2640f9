#pragma once
#include "Engine/LogicComponent.h"

// Switches the camera's state when the player enters.
class CameraTriggerer : public LogicComponent
{
    VORLUNE_TYPE(CameraTriggerer, "LogicComponent")

public:
    CameraTriggerer() : LogicComponent("CameraTriggerer") {}
};
