#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: the first step of a combo.
class PlayerAttack1 : public State
{
    VORLUNE_TYPE(PlayerAttack1, "State")

public:
    PlayerAttack1() : State("PlayerAttack1") {}
};
