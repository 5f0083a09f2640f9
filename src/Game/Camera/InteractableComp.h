#pragma once
#include "Engine/LogicComponent.h"

// Something the player can interact with.
class InteractableComp : public LogicComponent
{
    VORLUNE_TYPE(InteractableComp, "LogicComponent")

public:
    InteractableComp() : LogicComponent("InteractableComp") {}
};
