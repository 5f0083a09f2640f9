#pragma once
#include "Engine/StateMachine.h"

// States of the charger enemy.
class ChargerEnemyMachine : public StateMachine
{
    VORLUNE_TYPE(ChargerEnemyMachine, "StateMachine")

public:
    ChargerEnemyMachine() : StateMachine("ChargerEnemyMachine") {}
};
