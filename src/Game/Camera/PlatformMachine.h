#pragma once
#include "Engine/StateMachine.h"

// States of a moving platform.
class PlatformMachine : public StateMachine
{
    VORLUNE_TYPE(PlatformMachine, "StateMachine")

public:
    PlatformMachine() : StateMachine("PlatformMachine") {}
};
