#pragma once
#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: the upward strike.
class PlayerUpwardsAttack : public PlayerState
{
    VORLUNE_TYPE(PlayerUpwardsAttack, "State")

public:
    PlayerUpwardsAttack() : PlayerState("PlayerUpwardsAttack") {}

    static constexpr float kLength = 0.7f;

    void Enter() override;
    void Update() override;
    void Exit() override;
    void OnCollisionStarted(GameObject* /*other*/) override {}
};
