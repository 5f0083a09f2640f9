#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: purifying a beaten enemy (slow motion while it lasts).
class PlayerPurification : public State
{
    VORLUNE_TYPE(PlayerPurification, "State")

public:
    PlayerPurification() : State("PlayerPurification") {}
};
