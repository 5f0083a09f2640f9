#pragma once
#include "Engine/StateMachine.h"

// States of the life bar.
class LifebarMachine : public StateMachine
{
    VORLUNE_TYPE(LifebarMachine, "StateMachine")

public:
    LifebarMachine() : StateMachine("LifebarMachine") {}
};
