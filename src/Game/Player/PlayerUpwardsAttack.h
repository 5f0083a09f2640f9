#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: the upward strike.
class PlayerUpwardsAttack : public State
{
    VORLUNE_TYPE(PlayerUpwardsAttack, "State")

public:
    PlayerUpwardsAttack() : State("PlayerUpwardsAttack") {}
};
