#pragma once
#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: death, then the respawn at the last checkpoint.
class PlayerDie : public PlayerState
{
    VORLUNE_TYPE(PlayerDie, "State")

public:
    PlayerDie() : PlayerState("PlayerDie") {}

    static constexpr float kRespawnDelay = 2.5f;

    void Enter() override;
    // Asks for the respawn on every update once the delay is over, until the level is replaced.
    void Update() override;
    void Exit() override {}
};
