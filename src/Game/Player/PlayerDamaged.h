#pragma once
#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: the reaction to a hit (damage, knock-back, blink, shake, flash).
class PlayerDamaged : public PlayerState
{
    VORLUNE_TYPE(PlayerDamaged, "State")

public:
    PlayerDamaged() : PlayerState("PlayerDamaged") {}

    void Enter() override;
    void Update() override;
    // The blink ends and the player is immune for a moment.
    void Exit() override;
};
