#pragma once
#include "Engine/StateMachine.h"

// Movement states of the simple player.
class SimpleMovementMachine : public StateMachine
{
    VORLUNE_TYPE(SimpleMovementMachine, "StateMachine")

public:
    SimpleMovementMachine() : StateMachine("SimpleMovementMachine") {}
};
