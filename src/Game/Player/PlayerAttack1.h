#pragma once
#include "Game/Player/PlayerAttackStep.h"

// A state of the player's movement machine: the first step of a combo (a light or a heavy opener).
class PlayerAttack1 : public PlayerAttackStep
{
    VORLUNE_TYPE(PlayerAttack1, "State")

public:
    PlayerAttack1() : PlayerAttackStep("PlayerAttack1") {}

    void Enter() override;
    void Update() override;
    void Exit() override;

};
