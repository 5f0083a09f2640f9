#pragma once
#include "Engine/LogicComponent.h"

// The debug cheats.
class Cheats : public LogicComponent
{
    VORLUNE_TYPE(Cheats, "LogicComponent")

public:
    Cheats() : LogicComponent("Cheats") {}
};
