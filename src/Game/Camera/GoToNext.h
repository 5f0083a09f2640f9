#pragma once
#include "Engine/LogicComponent.h"

// Level-change trigger.
class GoToNext : public LogicComponent
{
    VORLUNE_TYPE(GoToNext, "IComp")

public:
    GoToNext() : LogicComponent("GoToNext") {}
};
