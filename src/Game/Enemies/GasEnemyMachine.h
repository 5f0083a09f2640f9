#pragma once
#include <array>
#include <vector>

#include "Engine/StateMachine.h"
#include "Game/Player/PurificationState.h"

class GameObject;

// States of the gas enemy, with the pooled cloud and explosion objects it spawns into its space.
class GasEnemyMachine : public StateMachine
{
    VORLUNE_TYPE(GasEnemyMachine, "StateMachine")

public:
    static constexpr size_t kExplosionCount = 5;

    GasEnemyMachine() : StateMachine("GasEnemyMachine") { AddState(new PurificationState); }
    // Shuts down first, so the states are gone before the base destructor runs.
    ~GasEnemyMachine() override;

    // Queues the pooled clouds and explosions for destruction in the owner's space, then shuts
    // down and deletes the states.
    void Shutdown() override;

    std::vector<GameObject*> mGasClouds;
    std::array<GameObject*, kExplosionCount> mExplosions{};
};
