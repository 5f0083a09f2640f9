#pragma once
#include "Engine/StateMachine.h"

// The player's movement and combat states.
class MovementMachine : public StateMachine
{
    VORLUNE_TYPE(MovementMachine, "StateMachine")

public:
    MovementMachine() : StateMachine("MovementMachine") {}
};
