#pragma once
#include "Engine/State.h"

class GasEnemyMachine;

// A hurt pause before the flight; nothing asks for it yet.
class GasEnemyDamage : public State
{
    VORLUNE_TYPE(GasEnemyDamage, "State")

public:
    GasEnemyDamage() : State("GasEnemyDamage") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;

    GasEnemyMachine* mToad = nullptr;

};
