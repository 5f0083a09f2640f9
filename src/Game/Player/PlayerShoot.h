#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: a blaster shot.
class PlayerShoot : public State
{
    VORLUNE_TYPE(PlayerShoot, "State")

public:
    PlayerShoot() : State("PlayerShoot") {}
};
