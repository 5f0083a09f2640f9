#pragma once
#include "Engine/LogicComponent.h"

// A laser barrier.
class Laser : public LogicComponent
{
    VORLUNE_TYPE(Laser, "IComp")

public:
    Laser() : LogicComponent("Laser") {}
};
