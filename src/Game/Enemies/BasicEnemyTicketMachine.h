#pragma once
#include "Engine/StateMachine.h"

// States of the ticketed basic enemy.
class BasicEnemyTicketMachine : public StateMachine
{
    VORLUNE_TYPE(BasicEnemyTicketMachine, "StateMachine")

public:
    BasicEnemyTicketMachine() : StateMachine("BasicEnemyTicketMachine") {}
};
