#pragma once
#include "Engine/LogicComponent.h"

// Moves its object along a list of points.
struct Path2D : public LogicComponent
{
    VORLUNE_TYPE(Path2D, "LogicComponent")

public:
    Path2D() : LogicComponent("Path2D") {}
};
