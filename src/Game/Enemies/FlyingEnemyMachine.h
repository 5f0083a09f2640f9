#pragma once
#include "Engine/StateMachine.h"

// States of the flying enemy.
class FlyingEnemyMachine : public StateMachine
{
    VORLUNE_TYPE(FlyingEnemyMachine, "StateMachine")

public:
    FlyingEnemyMachine() : StateMachine("FlyingEnemyMachine") {}
};
