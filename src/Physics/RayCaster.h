#pragma once
#include "Engine/LogicComponent.h"

// Casts the rays of its object.
class RayCaster : public LogicComponent
{
    VORLUNE_TYPE(RayCaster, "LogicComponent")

public:
    RayCaster() : LogicComponent("RayCaster") {}
};
