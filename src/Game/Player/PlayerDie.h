#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: dying and the respawn.
class PlayerDie : public State
{
    VORLUNE_TYPE(PlayerDie, "State")

public:
    PlayerDie() : State("PlayerDie") {}
};
