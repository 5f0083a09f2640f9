/*
 * Walks toward the player by a signed fraction of the chase speed and hands over to patrol or
 * attack through the view and attack boxes.
 */
#include "Game/Enemies/BasicEnemyGoToPlayer.h"

#include <cmath>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/BasicEnemyCore.h"

namespace
{
constexpr float kStandBelow = 10.0f; // |dx| at which it stops walking under the player
}

// The height counts in the length, so a player above slows the walk: dx 30 and dy 40 give 0.6.
float BasicEnemyGoToPlayer::ChaseSign(float dx, float dy)
{
    const float length = std::sqrt(dx * dx + dy * dy);
    return length > 0.0f ? dx / length : 0.0f;
}

void BasicEnemyGoToPlayer::Enter()
{
    mEnemy->PlayUnlessPlaying("Basic_Walk");
}

void BasicEnemyGoToPlayer::Update()
{
    if (!mEnemy->HasPlayerParts())
        return;
    const glm::vec3 d = mEnemy->mPlayerTransform->GetWorldPosition() - mEnemy->mTransform->GetWorldPosition();
    const float c = ChaseSign(d.x, d.y);
    mEnemy->PlayUnlessPlaying(std::fabs(d.x) <= kStandBelow ? "Basic_Idle01" : "Basic_Walk");
    if (!mEnemy->PlayerInViewBox())
    {
        mEnemy->ChangeState("DoPath");
        return;
    }
    if ((c < 0.0f && mEnemy->mFacingRight) || (c > 0.0f && !mEnemy->mFacingRight))
        mEnemy->TurnAround();
    // Kept so that a step ending at a ledge can be undone.
    const float before = mEnemy->X();
    mEnemy->MoveBy(mEnemy->mChaseSpeed * FrameTime() * c);
    if (mEnemy->IsAtLedge())
        mEnemy->MoveTo(before);
    if (mEnemy->PlayerInRangeBox(mEnemy->mAttackRange))
        mEnemy->ChangeState("Attack");
}

void BasicEnemyGoToPlayer::OnCollisionStarted(GameObject* other)
{
    if (!other || !other->HasTag("Wall"))
        return;
    // Turned before the switch, because the patrol's Enter takes its direction from the facing.
    mEnemy->TurnAround();
    mEnemy->ChangeState("DoPath");
}
