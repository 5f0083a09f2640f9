#pragma once
#include "Engine/LogicComponent.h"

// An object that breaks when hit.
class Breakable : public LogicComponent
{
    VORLUNE_TYPE(Breakable, "LogicComponent")

public:
    Breakable() : LogicComponent("Breakable") {}
};
