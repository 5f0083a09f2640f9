/*
 * Closes in on the player and, inside the attack box, lets the group's single ticket decide who
 * attacks. Members without it idle there and try again on later updates.
 */
#include "Game/Enemies/BasicEnemyTicketGoToPlayer.h"

#include <cmath>

#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Game/Enemies/BasicTicketer.h"
#include "Game/Enemies/EnemyRules.h"
#include "Physics/Collider.h"

void BasicEnemyTicketGoToPlayer::Enter()
{
    if (mTicketed)
        mTicketed->PlayUnlessPlaying("Basic_Walk");
}

void BasicEnemyTicketGoToPlayer::Update()
{
    if (!mTicketed || !mTicketed->HasPlayerParts())
        return;
    mTicketed->DrawAttackBox();
    const bool in = mTicketed->PlayerInRangeBox(mTicketed->mAttackRange);
    const float x = mTicketed->X();
    // The x is the transform's and the height the collider's; as the height counts in the length,
    // a player above slows the walk.
    const glm::vec2 d = EnemyRules::Centre(*mTicketed->mPlayerCollider) - glm::vec2(x, EnemyRules::Centre(*mTicketed->mCollider).y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const float c = length > 0.0f ? d.x / length : 0.0f;
    if ((c < 0.0f && mTicketed->mFacingRight) || (c > 0.0f && !mTicketed->mFacingRight))
        mTicketed->TurnAround();
    const float step = mTicketed->mChaseSpeed * FrameTime() * c;
    if (in)
    {
        mTicketed->PlayUnlessPlaying("Basic_Idle01");
        // A free ticket is taken and used at once, one already held is used, and one held by
        // another member means waiting.
        BasicTicketer* group = mTicketed->mTicketer;
        if (!group)
            mTicketed->ChangeState("Attack"); // alone it needs nobody's ticket
        else if (!group->mTicketTaken)
        {
            group->GiveTicket(mTicketed);
            mTicketed->ChangeState("Attack");
        }
        else if (mTicketed->mHasTicket)
            mTicketed->ChangeState("Attack");
    }
    else
    {
        mTicketed->PlayUnlessPlaying("Basic_Walk");
        if (!mTicketed->IsBlockedByGroupMember())
            mTicketed->MoveBy(step);
    }
    // x is from before the move, so the enemy ends one step behind its start: 100 with step 2
    // gives 98.
    if (mTicketed->IsAtLedge())
        mTicketed->MoveTo(x - step);
}
