#pragma once
#include "Game/Enemies/BasicEnemyState.h"

class BasicEnemyTicketMachine;

// A state of the ticketed group member: the shared basic enemy state with its machine as the
// member it is.
class BasicEnemyTicketState : public BasicEnemyState
{
public:
    explicit BasicEnemyTicketState(const char* stateName) : BasicEnemyState(stateName) {}

    void Initialize() override;

protected:
    BasicEnemyTicketMachine* mTicketed = nullptr;
};
