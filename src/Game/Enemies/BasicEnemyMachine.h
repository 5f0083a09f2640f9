#pragma once
#include "Engine/StateMachine.h"

// States of the basic enemy.
class BasicEnemyMachine : public StateMachine
{
    VORLUNE_TYPE(BasicEnemyMachine, "StateMachine")

public:
    BasicEnemyMachine() : StateMachine("BasicEnemyMachine") {}
};
