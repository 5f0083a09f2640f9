#pragma once
#include "Game/Enemies/BasicEnemyDie.h"

// The basic enemy's death without a reward: the debris all at the enemy's position, unflipped;
// there is no arena to leave.
class BasicEnemyTicketDie : public BasicEnemyDie
{
    VORLUNE_TYPE(BasicEnemyTicketDie, "State")

public:
    BasicEnemyTicketDie() : BasicEnemyDie() {}

protected:
    void Reward() override {}
    void Finish() override;
};
