#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: knocked back by an accepted hit.
class PlayerDamaged : public State
{
    VORLUNE_TYPE(PlayerDamaged, "State")

public:
    PlayerDamaged() : State("PlayerDamaged") {}
};
