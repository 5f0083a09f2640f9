#include "Game/Enemies/BasicEnemyTicketIdle.h"

#include "Audio/SoundEmiter.h"
#include "Game/Enemies/BasicEnemyTicketMachine.h"

void BasicEnemyTicketIdle::Enter()
{
    mTimeInState = 0.0f;
}

void BasicEnemyTicketIdle::Update()
{
    if (!mTicketed)
        return;
    PlayUnlessPlaying("Basic_Idle02", true);
    DrawSleepRange();
    if (!PlayerWithinSleepRange())
        return;
    if (mTicketed->mSound)
    {
        mTicketed->mSound->SetSound("./data/Sounds/detection_grrr.mp3");
        mTicketed->mSound->Play();
    }
    mTicketed->WakeGroup();
}
