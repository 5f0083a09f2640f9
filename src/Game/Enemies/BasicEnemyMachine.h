#pragma once
#include "Engine/StateMachine.h"
#include "Game/Player/PurificationState.h"

// States of the basic enemy.
class BasicEnemyMachine : public StateMachine
{
    VORLUNE_TYPE(BasicEnemyMachine, "StateMachine")

public:
    BasicEnemyMachine() : StateMachine("BasicEnemyMachine") { AddState(new PurificationState); }
};
