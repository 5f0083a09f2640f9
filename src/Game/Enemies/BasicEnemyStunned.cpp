/*
 * Steps left and right in turn; with equal frame times the steps cancel out, so the enemy stays
 * put.
 */
#include "Game/Enemies/BasicEnemyStunned.h"

#include "Game/Enemies/BasicEnemyCore.h"

void BasicEnemyStunned::Enter()
{
    mTimeInState = 0.0f;
    mJitter = 1.0f;
}

void BasicEnemyStunned::Update()
{
    if (mTimeInState >= mEnemy->mStunDuration)
        mEnemy->ChangeState("GoToPlayer");
    mEnemy->MoveBy(mJitter * FrameTime() * kTremble);
    mJitter = -mJitter;
}
