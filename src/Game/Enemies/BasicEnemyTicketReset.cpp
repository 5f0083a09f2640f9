/*
 * Ties the outcome of a hit to the group's ticket: a beaten holder frees the ticket as it leaves,
 * and a recovered member takes the ticket of an awake group or else calls WakeGroup, then heads
 * for the player.
 */
#include "Game/Enemies/BasicEnemyTicketReset.h"

#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Game/Enemies/BasicTicketer.h"

void BasicEnemyTicketReset::OnBeaten()
{
    auto* member = dynamic_cast<BasicEnemyTicketMachine*>(mEnemy);
    BasicTicketer* group = member ? member->mTicketer : nullptr;
    if (!group)
        return;
    if (member->mHasTicket)
        group->ReleaseTicket(true);
    else
        group->RemoveMember(member);
    member->mTicketer = nullptr;
}

void BasicEnemyTicketReset::OnRecovered()
{
    auto* member = dynamic_cast<BasicEnemyTicketMachine*>(mEnemy);
    if (!member)
        return;
    BasicTicketer* group = member->mTicketer;
    if (group && group->mActive && !member->mHasTicket)
        group->TakeTicket(member);
    else
        member->WakeGroup();
    member->ChangeState("GoToPlayer");
}
