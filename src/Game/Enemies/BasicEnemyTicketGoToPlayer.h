#pragma once
#include "Game/Enemies/BasicEnemyTicketState.h"

// Approaching the player; attacks with the ticket, otherwise waits in the attack box.
class BasicEnemyTicketGoToPlayer : public BasicEnemyTicketState
{
    VORLUNE_TYPE(BasicEnemyTicketGoToPlayer, "State")

public:
    BasicEnemyTicketGoToPlayer() : BasicEnemyTicketState("GoToPlayer") {}

    void Enter() override;
    void Update() override;
};
