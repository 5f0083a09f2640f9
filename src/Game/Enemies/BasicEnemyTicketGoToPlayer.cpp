#include "Game/Enemies/BasicEnemyTicketGoToPlayer.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/TransformComponent.h"
#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Game/Enemies/BasicTicketer.h"
#include "Physics/Collider.h"

void BasicEnemyTicketGoToPlayer::Enter()
{
    PlayUnlessPlaying("Basic_Walk", true);
}

void BasicEnemyTicketGoToPlayer::Update()
{
    if (!mTicketed || !mTicketed->mTransform || !mTicketed->mPlayerCollider)
        return;
    DrawAttackBox();
    const bool in = PlayerInAttackBox();
    const float x = mTicketed->mTransform->GetWorldPosition().x;
    const glm::vec2 d = glm::vec2(mTicketed->mPlayerCollider->GetTransform().GetWorldPosition()) -
                        glm::vec2(mTicketed->mTransform->GetWorldPosition());
    const float length = glm::length(d);
    const float c = length > 0.0f ? d.x / length : 0.0f;
    if ((c < 0.0f && mTicketed->mFacingRight) || (c > 0.0f && !mTicketed->mFacingRight))
        mTicketed->TurnAround();
    const float step = mTicketed->mChaseSpeed * FrameTime() * c;
    if (in)
    {
        PlayUnlessPlaying("Basic_Idle01", true);
        BasicTicketer* group = mTicketed->mTicketer;
        if (!group)
            mTicketed->ChangeState("Attack"); // alone, it needs nobody's ticket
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
        PlayUnlessPlaying("Basic_Walk", true);
        if (!mTicketed->IsBlockedByGroupMember())
            MoveX(step);
    }
    if (mTicketed->IsAtLedge())
    {
        glm::vec3 p = mTicketed->mTransform->GetWorldPosition();
        p.x = x - step;
        mTicketed->mTransform->SetWorldPosition(p);
    }
}
