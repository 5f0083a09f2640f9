#pragma once
#include "Engine/LogicComponent.h"

// Takes damage from projectiles.
class ShotReceiver : public LogicComponent
{
    VORLUNE_TYPE(ShotReceiver, "LogicComponent")

public:
    ShotReceiver() : LogicComponent("ShotReceiver") {}
};
