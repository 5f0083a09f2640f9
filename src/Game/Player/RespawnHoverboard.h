#pragma once
#include "Engine/LogicComponent.h"

// Respawn point of the hoverboard stretch.
class RespawnHoverboard : public LogicComponent
{
    VORLUNE_TYPE(RespawnHoverboard, "LogicComponent")

public:
    RespawnHoverboard() : LogicComponent("RespawnHoverboard") {}
};
