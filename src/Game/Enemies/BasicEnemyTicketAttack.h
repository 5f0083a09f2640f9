#pragma once
#include "Game/Enemies/BasicEnemyTicketState.h"

// The basic enemy's back-step, shake and lunge; in the rest after the lunge the ticket goes back
// to the group, and once the cooldown is over the enemy approaches again.
class BasicEnemyTicketAttack : public BasicEnemyTicketState
{
    VORLUNE_TYPE(BasicEnemyTicketAttack, "BasicEnemyTicketState")

public:
    BasicEnemyTicketAttack() : BasicEnemyTicketState("Attack") {}

    void Enter() override;
    void Update() override;
};
