/*
 * Patrols by stepping along mDirection, whose sign flips together with the facing at a bound, a
 * ledge or a wall. Enter fixes the bounds and the starting sign that Update relies on, and the
 * player tests at the end of Update choose the next state.
 */
#include "Game/Enemies/BasicEnemyDoPath.h"

#include "Core/GameObject.h"
#include "Game/Enemies/BasicEnemyMachine.h"
#include "Game/Enemies/EnemyRules.h"
#include "Physics/Collider.h"

void BasicEnemyDoPath::Initialize()
{
    BasicEnemyState::Initialize();
    mBasic = dynamic_cast<BasicEnemyMachine*>(mMachine);
}

void BasicEnemyDoPath::Enter()
{
    mBasic->PlayUnlessPlaying(mBasic->mArenaMode ? "Basic_Idle02" : "Basic_Walk");
    mLedgeLatch = false;
    // Measured from the collider's centre, the same point Update compares: centre 200 with 50 left
    // and 80 right gives 150 to 280.
    const float x = mBasic->mCollider ? EnemyRules::Centre(*mBasic->mCollider).x : mBasic->X();
    mRightBound = x + mBasic->mRightRange;
    mLeftBound = x - mBasic->mLeftRange;
    mBasic->mDirection = mBasic->DirectionFromFacing();
    mBasic->ShowFacing();
}

void BasicEnemyDoPath::Update()
{
    if (!mBasic->mArenaMode)
    {
        if (mBasic->mMoveInRange && mBasic->mCollider)
        {
            const float x = EnemyRules::Centre(*mBasic->mCollider).x;
            if (x <= mLeftBound)
                TurnWithDirection();
            else if (x >= mRightBound)
                TurnWithDirection();
        }
        const bool atLedge = mBasic->IsAtLedge();
        // The latch holds until the ledge is behind; without it the next frame, still at the edge,
        // would turn the enemy back again.
        if (atLedge && !mLedgeLatch)
        {
            mLedgeLatch = true;
            TurnWithDirection();
        }
        else if (mLedgeLatch && !atLedge)
            mLedgeLatch = false;
        mBasic->MoveByKeepingZ(mBasic->mMoveSpeed * FrameTime() * mBasic->mDirection);
    }
    if (!mBasic->HasPlayerParts())
        return;
    if (mBasic->PlayerInViewBox())
        mBasic->ChangeState("GoToPlayer");
    if (!mBasic->PlayerInDetectionBox())
        mBasic->ChangeState("DeChill");
}

void BasicEnemyDoPath::OnCollisionStarted(GameObject* other)
{
    if (other && other->HasTag("Wall"))
        TurnWithDirection();
}
