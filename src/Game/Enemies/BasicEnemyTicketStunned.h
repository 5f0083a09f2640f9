#pragma once
#include "Game/Enemies/BasicEnemyTicketState.h"

// Trembling in place for the stun time.
class BasicEnemyTicketStunned : public BasicEnemyTicketState
{
    VORLUNE_TYPE(BasicEnemyTicketStunned, "BasicEnemyTicketState")

public:
    BasicEnemyTicketStunned() : BasicEnemyTicketState("Stunned") {}

    void Enter() override;
    void Update() override;

    float mJitter = 1.0f;
};
