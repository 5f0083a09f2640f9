#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: the third step of a combo, and the dash attack.
class PlayerAttack3 : public State
{
    VORLUNE_TYPE(PlayerAttack3, "State")

public:
    PlayerAttack3() : State("PlayerAttack3") {}
};
