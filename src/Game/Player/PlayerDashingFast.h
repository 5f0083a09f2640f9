#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: the fast part of a dash.
class PlayerDashingFast : public State
{
    VORLUNE_TYPE(PlayerDashingFast, "State")

public:
    PlayerDashingFast() : State("PlayerDashingFast") {}
};
