#pragma once
#include "Engine/LogicComponent.h"

// A respawn point that snapshots the level when reached.
class Checkpoint : public LogicComponent
{
    VORLUNE_TYPE(Checkpoint, "IComp")

public:
    Checkpoint() : LogicComponent("Checkpoint") {}
};
