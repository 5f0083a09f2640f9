#pragma once
#include "Game/Enemies/BasicEnemyState.h"

// Standing after an attack that found nobody: attacks or chases what it sees, otherwise goes
// back to patrolling after a moment, half the time turned about.
class BasicEnemyIdle : public BasicEnemyState
{
    VORLUNE_TYPE(BasicEnemyIdle, "State")

public:
    static constexpr float kPatience = 1.5f; // seconds

    BasicEnemyIdle() : BasicEnemyState("Idle") {}

    void Enter() override;
    void Update() override;
};
