#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: holding the shield.
class PlayerShielding : public State
{
    VORLUNE_TYPE(PlayerShielding, "State")

public:
    PlayerShielding() : State("PlayerShielding") {}
};
