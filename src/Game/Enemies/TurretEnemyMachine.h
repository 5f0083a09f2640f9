#pragma once
#include "Engine/StateMachine.h"

// States of the turret enemy.
class TurretEnemyMachine : public StateMachine
{
    VORLUNE_TYPE(TurretEnemyMachine, "StateMachine")

public:
    TurretEnemyMachine() : StateMachine("TurretEnemyMachine") {}
};
