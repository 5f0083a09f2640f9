#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: standing still, crouching and the starts of every other move.
class PlayerIdle : public State
{
    VORLUNE_TYPE(PlayerIdle, "State")

public:
    PlayerIdle() : State("PlayerIdle") {}
};
