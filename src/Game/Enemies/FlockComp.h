#pragma once
#include "Engine/LogicComponent.h"

// Flocking of the flying enemies.
class FlockComp : public LogicComponent
{
    VORLUNE_TYPE(FlockComp, "LogicComponent")

public:
    FlockComp() : LogicComponent("FlockComp") {}
};
