/*
 * Builds a state machine named TurretEnemyMachine that holds a PurificationState from its
 * construction on.
 */
#pragma once
#include "Engine/StateMachine.h"
#include "Game/Player/PurificationState.h"

// States of the turret enemy.
class TurretEnemyMachine : public StateMachine
{
    VORLUNE_TYPE(TurretEnemyMachine, "StateMachine")

public:
    TurretEnemyMachine() : StateMachine("TurretEnemyMachine") { AddState(new PurificationState); }
};
