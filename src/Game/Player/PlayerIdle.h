#pragma once
#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: standing still, crouching and the starts of every other move.
class PlayerIdle : public PlayerState
{
    VORLUNE_TYPE(PlayerIdle, "State")

public:
    PlayerIdle() : PlayerState("PlayerIdle") {}

    void Enter() override;
    void Update() override;
    void Exit() override {}
};
