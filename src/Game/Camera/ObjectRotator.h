#pragma once
#include "Engine/LogicComponent.h"

// Spins its object.
class ObjectRotator : public LogicComponent
{
    VORLUNE_TYPE(ObjectRotator, "LogicComponent")

public:
    ObjectRotator() : LogicComponent("ObjectRotator") {}
};
