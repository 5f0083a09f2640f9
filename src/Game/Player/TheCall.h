#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: the special attack that spends the call meter.
class TheCall : public State
{
    VORLUNE_TYPE(TheCall, "State")

public:
    TheCall() : State("TheCall") {}
};
