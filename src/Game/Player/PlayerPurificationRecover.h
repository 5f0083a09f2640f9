#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: back on the feet after a purification.
class PlayerPurificationRecover : public State
{
    VORLUNE_TYPE(PlayerPurificationRecover, "State")

public:
    PlayerPurificationRecover() : State("PlayerPurificationRecover") {}
};
