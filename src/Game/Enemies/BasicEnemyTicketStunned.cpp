/*
 * Shakes the enemy sideways by flipping the sign of each step, until the stun time sends it to the
 * player.
 */
#include "Game/Enemies/BasicEnemyTicketStunned.h"

#include "Game/Enemies/BasicEnemyTicketMachine.h"

void BasicEnemyTicketStunned::Enter()
{
    mTimeInState = 0.0f;
    mJitter = 1.0f;
}

void BasicEnemyTicketStunned::Update()
{
    if (!mTicketed)
        return;
    if (mTimeInState >= mTicketed->mStunDuration)
        mTicketed->ChangeState("GoToPlayer");
    MoveX(mJitter * FrameTime() * 100.0f);
    mJitter = -mJitter;
}
