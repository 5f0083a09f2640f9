#pragma once
#include "Engine/StateMachine.h"
#include "Game/Player/PurificationState.h"

// States of the charger enemy.
class ChargerEnemyMachine : public StateMachine
{
    VORLUNE_TYPE(ChargerEnemyMachine, "StateMachine")

public:
    ChargerEnemyMachine() : StateMachine("ChargerEnemyMachine") { AddState(new PurificationState); }
};
