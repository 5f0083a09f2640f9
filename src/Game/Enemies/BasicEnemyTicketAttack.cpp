#include "Game/Enemies/BasicEnemyTicketAttack.h"

#include "Audio/SoundEmiter.h"
#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Game/Enemies/BasicTicketer.h"

void BasicEnemyTicketAttack::Enter()
{
    PlayUnlessPlaying("Basic_Idle01", true);
    mTimeInState = 0.0f;
    if (!mTicketed)
        return;
    mTicketed->mDirection = mTicketed->mFacingRight ? 1.0f : -1.0f;
    if (mTicketed->mSound)
    {
        mTicketed->mSound->SetSound("./data/Sounds/attack_grrr.mp3");
        mTicketed->mSound->Play();
    }
}

void BasicEnemyTicketAttack::Update()
{
    if (!mTicketed)
        return;
    if (mTimeInState < mTicketed->mAttackCooldown)
    {
        if (mTicketed->mHasTicket && mTicketed->mTicketer)
            mTicketed->mTicketer->ReleaseTicket(false);
        return;
    }
    mTicketed->ChangeState("GoToPlayer");
}
