#pragma once
#include "Engine/LogicComponent.h"

// Attack tickets of the gas enemies.
class GasTicketer : public LogicComponent
{
    VORLUNE_TYPE(GasTicketer, "LogicComponent")

public:
    GasTicketer() : LogicComponent("GasTicketer") {}
};
