#pragma once
#include "Engine/LogicComponent.h"

// Deals damage on contact.
class Hitbox : public LogicComponent
{
    VORLUNE_TYPE(Hitbox, "LogicComponent")

public:
    Hitbox() : LogicComponent("Hitbox") {}
};
