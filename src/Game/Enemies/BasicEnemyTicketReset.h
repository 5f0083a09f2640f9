#pragma once
#include "Game/Enemies/BasicEnemyReset.h"

// The basic enemy's hurt state; a beaten member leaves its group before its death or
// purification, and a member that recovers takes the ticket over.
class BasicEnemyTicketReset : public BasicEnemyReset
{
    VORLUNE_TYPE(BasicEnemyTicketReset, "State")

public:
    BasicEnemyTicketReset() : BasicEnemyReset() {}

protected:
    void OnBeaten() override;
    void OnRecovered() override;
};
