#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: interacting with an object in reach.
class PlayerInteract : public State
{
    VORLUNE_TYPE(PlayerInteract, "State")

public:
    PlayerInteract() : State("PlayerInteract") {}
};
