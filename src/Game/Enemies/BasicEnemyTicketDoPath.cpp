/*
 * Faces the spawn point on Enter and walks toward it until near enough to sleep, waking the group
 * if the player comes close on the way.
 */
#include "Game/Enemies/BasicEnemyTicketDoPath.h"

#include <cmath>

#include "Game/Enemies/BasicEnemyTicketMachine.h"

void BasicEnemyTicketDoPath::Enter()
{
    if (!mTicketed)
        return;
    mTicketed->PlayUnlessPlaying("Basic_Walk");
    if (!mTicketed->mTransform)
        return;
    const float x = mTicketed->X();
    // Turns only when the spawn point lies behind.
    if ((mTicketed->mSpawnPosition.x > x && !mTicketed->mFacingRight) ||
        (mTicketed->mSpawnPosition.x < x && mTicketed->mFacingRight))
        mTicketed->TurnAround();
    // Read after the turn, so the walking sign leads home.
    mTicketed->mDirection = mTicketed->DirectionFromFacing();
    mTicketed->ShowFacing();
}

void BasicEnemyTicketDoPath::Update()
{
    if (!mTicketed || !mTicketed->mTransform)
        return;
    mTicketed->MoveByKeepingZ(mTicketed->mMoveSpeed * FrameTime() * mTicketed->mDirection);
    if (std::fabs(mTicketed->X() - mTicketed->mSpawnPosition.x) < 50.0f)
        mTicketed->ChangeState("Idle");
    mTicketed->DrawSleepRange();
    if (mTicketed->PlayerWithinSleepRange())
        mTicketed->WakeGroup();
}
