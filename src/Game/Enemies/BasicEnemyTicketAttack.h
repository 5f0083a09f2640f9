#pragma once
#include "Game/Enemies/BasicEnemyAttack.h"

// The basic enemy's back-step, shake and lunge; in the rest after the lunge the ticket goes back
// to the group, and once the cooldown is over the enemy approaches again.
class BasicEnemyTicketAttack : public BasicEnemyAttack
{
    VORLUNE_TYPE(BasicEnemyTicketAttack, "State")

public:
    BasicEnemyTicketAttack() : BasicEnemyAttack() {}

    void Rest() override;
};
