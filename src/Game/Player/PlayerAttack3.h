#pragma once
#include "Game/Player/PlayerAttackStep.h"

// A state of the player's movement machine: the last step of a combo, and the dash attack.
class PlayerAttack3 : public PlayerAttackStep
{
    VORLUNE_TYPE(PlayerAttack3, "State")

public:
    PlayerAttack3() : PlayerAttackStep("PlayerAttack3") {}

    void Enter() override;
    void Update() override;
    void Exit() override;

    bool mRestart = false; // a press inside the margin starts the combo again
};
