#pragma once
#include "Engine/LogicComponent.h"

// Closes an arena around the player until its enemies are beaten.
class ArenaManager : public LogicComponent
{
    VORLUNE_TYPE(ArenaManager, "LogicComponent")

public:
    ArenaManager() : LogicComponent("ArenaManager") {}
};
