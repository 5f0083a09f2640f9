#pragma once
#include "Engine/LogicComponent.h"

// A cloud of the gas enemy.
class GasCloud : public LogicComponent
{
    VORLUNE_TYPE(GasCloud, "LogicComponent")

public:
    GasCloud() : LogicComponent("GasCloud") {}
    // Leaves the logic system.
    ~GasCloud() override;
};
