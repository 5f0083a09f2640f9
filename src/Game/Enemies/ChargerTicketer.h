#pragma once
#include "Engine/LogicComponent.h"

// Attack tickets of the charger enemies.
class ChargerTicketer : public LogicComponent
{
    VORLUNE_TYPE(ChargerTicketer, "LogicComponent")

public:
    ChargerTicketer() : LogicComponent("ChargerTicketer") {}
};
