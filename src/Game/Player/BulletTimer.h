#pragma once
#include "Engine/LogicComponent.h"

// Lifetime of a projectile.
class BulletTimer : public LogicComponent
{
    VORLUNE_TYPE(BulletTimer, "LogicComponent")

public:
    BulletTimer() : LogicComponent("BulletTimer") {}
};
