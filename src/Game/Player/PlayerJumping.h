#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: in the air after a jump or a fall, with the second jump.
class PlayerJumping : public State
{
    VORLUNE_TYPE(PlayerJumping, "State")

public:
    PlayerJumping() : State("PlayerJumping") {}
};
