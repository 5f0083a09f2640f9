#pragma once
#include "Game/Enemies/BasicEnemyTicketState.h"

// Asleep at the spawn point until the player comes within the sleep range.
class BasicEnemyTicketIdle : public BasicEnemyTicketState
{
    VORLUNE_TYPE(BasicEnemyTicketIdle, "State")

public:
    BasicEnemyTicketIdle() : BasicEnemyTicketState("Idle") {}

    void Enter() override;
    void Update() override;
};
