#pragma once
#include "Engine/State.h"

class GasEnemyMachine;

// The death animation, then the debris burst; hits are ignored.
class GasEnemyDie : public State
{
    VORLUNE_TYPE(GasEnemyDie, "State")

public:
    GasEnemyDie() : State("GasEnemyDie") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;

    GasEnemyMachine* mToad = nullptr;

};
