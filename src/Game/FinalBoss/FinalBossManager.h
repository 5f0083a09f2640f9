#pragma once
#include "Engine/LogicComponent.h"

// Runs the final boss through its phases and waves.
class FinalBossManager : public LogicComponent
{
    VORLUNE_TYPE(FinalBossManager, "LogicComponent")

public:
    FinalBossManager() : LogicComponent("FinalBossManager") {}
};
