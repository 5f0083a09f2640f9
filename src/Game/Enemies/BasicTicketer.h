#pragma once
#include "Engine/LogicComponent.h"

// Attack tickets of the basic enemies.
class BasicTicketer : public LogicComponent
{
    VORLUNE_TYPE(BasicTicketer, "LogicComponent")

public:
    BasicTicketer() : LogicComponent("BasicTicketer") {}
};
