#pragma once
#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: the shield pose (built, never asked for).
class PlayerShielding : public PlayerState
{
    VORLUNE_TYPE(PlayerShielding, "State")

public:
    PlayerShielding() : PlayerState("PlayerShielding") {}

    void Enter() override;
    void Update() override;
    void Exit() override {}
};
