#pragma once
#include "Engine/StateMachine.h"

// States of the gas enemy.
class GasEnemyMachine : public StateMachine
{
    VORLUNE_TYPE(GasEnemyMachine, "StateMachine")

public:
    GasEnemyMachine() : StateMachine("GasEnemyMachine") {}
};
