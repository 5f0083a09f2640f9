/*
 * Sleeps until PlayerWithinSleepRange holds, then growls before WakeGroup, because that call can
 * already change the state.
 */
#include "Game/Enemies/BasicEnemyTicketIdle.h"

#include "Game/Enemies/BasicEnemyTicketMachine.h"

void BasicEnemyTicketIdle::Enter()
{
    mTimeInState = 0.0f;
}

void BasicEnemyTicketIdle::Update()
{
    if (!mTicketed)
        return;
    mTicketed->PlayUnlessPlaying("Basic_Idle02");
    mTicketed->DrawSleepRange();
    if (!mTicketed->PlayerWithinSleepRange())
        return;
    mTicketed->Growl("./data/Sounds/detection_grrr.mp3");
    mTicketed->WakeGroup();
}
