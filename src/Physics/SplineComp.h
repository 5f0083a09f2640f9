#pragma once
#include "Engine/LogicComponent.h"

// Moves its object along a spline.
class SplineComp : public LogicComponent
{
    VORLUNE_TYPE(SplineComp, "LogicComponent")

public:
    SplineComp() : LogicComponent("SplineComp") {}
};
