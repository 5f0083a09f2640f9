#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: the second step of a combo.
class PlayerAttack2 : public State
{
    VORLUNE_TYPE(PlayerAttack2, "State")

public:
    PlayerAttack2() : State("PlayerAttack2") {}
};
