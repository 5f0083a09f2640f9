#pragma once
#include "Engine/State.h"

class GasEnemyMachine;

// The attack: a puff of gas released beside the toad, once per attack animation.
class GasEnemyAttack : public State
{
    VORLUNE_TYPE(GasEnemyAttack, "State")

public:
    GasEnemyAttack() : State("GasEnemyAttack") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;

    GasEnemyMachine* mToad = nullptr;
    bool mPuffPlaced = false;
};
