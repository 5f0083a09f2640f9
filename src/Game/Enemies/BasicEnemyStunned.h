#pragma once
#include "Game/Enemies/BasicEnemyState.h"

// Shot: trembles in place for the stun time, then chases.
class BasicEnemyStunned : public BasicEnemyState
{
    VORLUNE_TYPE(BasicEnemyStunned, "State")

public:
    static constexpr float kTremble = 100.0f; // units per second, alternating

    BasicEnemyStunned() : BasicEnemyState("Stunned") {}

    void Enter() override;
    void Update() override;

    float mJitter = 1.0f;
};
