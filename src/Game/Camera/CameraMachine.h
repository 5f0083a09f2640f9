#pragma once
#include "Engine/StateMachine.h"

// The camera's states.
class CameraMachine : public StateMachine
{
    VORLUNE_TYPE(CameraMachine, "StateMachine")

public:
    CameraMachine() : StateMachine("CameraMachine") {}
};
