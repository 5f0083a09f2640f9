#pragma once
#include "Game/Enemies/BasicEnemyTicketState.h"

// The death animation, then the debris and the object destroyed; no reward.
class BasicEnemyTicketDie : public BasicEnemyTicketState
{
    VORLUNE_TYPE(BasicEnemyTicketDie, "BasicEnemyTicketState")

public:
    BasicEnemyTicketDie() : BasicEnemyTicketState("Die") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;

    float mElapsed = 0.0f;
    float mDeathLength = 0.0f;
};
