#pragma once
#include "Engine/LogicComponent.h"

// Starts its arena when the player enters.
class TriggerArena : public LogicComponent
{
    VORLUNE_TYPE(TriggerArena, "LogicComponent")

public:
    TriggerArena() : LogicComponent("TriggerArena") {}
};
