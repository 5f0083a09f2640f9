#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: the ground slam from the air.
class PlayerGroundSlam : public State
{
    VORLUNE_TYPE(PlayerGroundSlam, "State")

public:
    PlayerGroundSlam() : State("PlayerGroundSlam") {}
};
