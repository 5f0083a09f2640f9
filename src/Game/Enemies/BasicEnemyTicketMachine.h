/*
 * Builds the enemy's state machine; its constructor registers a PurificationState, so the machine
 * has one from the start.
 */
#pragma once
#include "Engine/StateMachine.h"
#include "Game/Player/PurificationState.h"

// States of the ticketed basic enemy.
class BasicEnemyTicketMachine : public StateMachine
{
    VORLUNE_TYPE(BasicEnemyTicketMachine, "StateMachine")

public:
    BasicEnemyTicketMachine() : StateMachine("BasicEnemyTicketMachine") { AddState(new PurificationState); }
};
