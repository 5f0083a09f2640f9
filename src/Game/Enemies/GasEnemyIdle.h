#pragma once
#include "Engine/State.h"

class GasEnemyMachine;

// A toad sitting between hops; the attack timer's end wins over the jump timer's.
class GasEnemyIdle : public State
{
    VORLUNE_TYPE(GasEnemyIdle, "State")

public:
    GasEnemyIdle() : State("GasEnemyIdle") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;

    GasEnemyMachine* mToad = nullptr;

};
