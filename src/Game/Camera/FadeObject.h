#pragma once
#include "Engine/LogicComponent.h"

// Fades its object in or out.
class FadeObject : public LogicComponent
{
    VORLUNE_TYPE(FadeObject, "IComp")

public:
    FadeObject() : LogicComponent("FadeObject") {}
};
