/*
 * Ends the attack with a rest: during the cooldown a held ticket is released, afterwards the
 * back-step is armed again and the approach resumes.
 */
#include "Game/Enemies/BasicEnemyTicketAttack.h"

#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Game/Enemies/BasicTicketer.h"

void BasicEnemyTicketAttack::Rest()
{
    auto* member = dynamic_cast<BasicEnemyTicketMachine*>(mEnemy);
    if (!member)
        return;
    if (mTimeInState < member->mAttackCooldown)
    {
        if (member->mHasTicket && member->mTicketer)
            member->mTicketer->ReleaseTicket(false);
        return;
    }
    mBackStep = true;
    member->ChangeState("GoToPlayer");
}
