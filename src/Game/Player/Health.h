#pragma once
#include "Engine/LogicComponent.h"

// Hit points shared by the player and the enemies.
class Health : public LogicComponent
{
    VORLUNE_TYPE(Health, "LogicComponent")

public:
    Health() : LogicComponent("Health") {}
};
