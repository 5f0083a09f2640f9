#pragma once
#include "Engine/LogicComponent.h"

// An explosion of the gas enemy.
class GasExplosion : public LogicComponent
{
    VORLUNE_TYPE(GasExplosion, "LogicComponent")

public:
    GasExplosion() : LogicComponent("GasExplosion") {}
};
