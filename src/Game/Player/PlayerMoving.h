#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: walking and running.
class PlayerMoving : public State
{
    VORLUNE_TYPE(PlayerMoving, "State")

public:
    PlayerMoving() : State("PlayerMoving") {}
};
