#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: the slow-down after a dash.
class PlayerDashRecovering : public State
{
    VORLUNE_TYPE(PlayerDashRecovering, "State")

public:
    PlayerDashRecovering() : State("PlayerDashRecovering") {}
};
