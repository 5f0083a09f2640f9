#pragma once
#include "Game/Enemies/BasicEnemyTicketState.h"

// Walking home; asleep again within 50 of the spawn x.
class BasicEnemyTicketDoPath : public BasicEnemyTicketState
{
    VORLUNE_TYPE(BasicEnemyTicketDoPath, "State")

public:
    BasicEnemyTicketDoPath() : BasicEnemyTicketState("DoPath") {}

    void Enter() override;
    void Update() override;
};
