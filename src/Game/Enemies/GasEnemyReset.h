#pragma once
#include "Engine/State.h"

class GasEnemyMachine;

// The knock-back after a hit, toward a point beside the player, then the flight.
class GasEnemyReset : public State
{
    VORLUNE_TYPE(GasEnemyReset, "State")

public:
    GasEnemyReset() : State("GasEnemyReset") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;

    GasEnemyMachine* mToad = nullptr;
    float mVelocity = 0.0f; // units per second along x
};
