#pragma once
#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: the slow-down after a dash, in which an attack is the dash attack.
class PlayerDashRecovering : public PlayerState
{
    VORLUNE_TYPE(PlayerDashRecovering, "State")

public:
    PlayerDashRecovering() : PlayerState("PlayerDashRecovering") {}

    static constexpr float kSlowDown = 120.0f; // per frame
    static constexpr float kLength = 0.2f;     // seconds
    static constexpr float kAttackWindow = 1.0f;

    void Enter() override;
    void Update() override;
    void Exit() override;
};
