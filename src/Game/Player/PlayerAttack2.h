#pragma once
#include "Game/Player/PlayerAttackStep.h"

// A state of the player's movement machine: the second step of a combo, which may fire the laser.
class PlayerAttack2 : public PlayerAttackStep
{
    VORLUNE_TYPE(PlayerAttack2, "State")

public:
    PlayerAttack2() : PlayerAttackStep("PlayerAttack2") {}

    void Enter() override;
    void Update() override;
    void Exit() override;

    bool mLaserArmed = false;
    bool mLaserFired = false;
};
