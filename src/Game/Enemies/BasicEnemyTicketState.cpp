/*
 * Caches the machine as its ticketed type; another machine type leaves null.
 */
#include "Game/Enemies/BasicEnemyTicketState.h"

#include "Game/Enemies/BasicEnemyTicketMachine.h"

void BasicEnemyTicketState::Initialize()
{
    BasicEnemyState::Initialize();
    mTicketed = dynamic_cast<BasicEnemyTicketMachine*>(mMachine);
}
