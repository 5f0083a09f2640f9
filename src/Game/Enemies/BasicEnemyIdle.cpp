/*
 * Tests the attack box before the view box, so a player inside both is attacked; patience matters
 * only when neither holds.
 */
#include "Game/Enemies/BasicEnemyIdle.h"

#include "Game/Enemies/BasicEnemyCore.h"
#include "Platform/Random.h"

void BasicEnemyIdle::Enter()
{
    mEnemy->PlayUnlessPlaying("Basic_Idle01");
    mTimeInState = 0.0f;
}

void BasicEnemyIdle::Update()
{
    if (!mEnemy->HasPlayerParts())
        return;
    if (mEnemy->PlayerInRangeBox(mEnemy->mAttackRange))
        mEnemy->ChangeState("Attack");
    else if (mEnemy->PlayerInViewBox())
        mEnemy->ChangeState("GoToPlayer");
    else if (mTimeInState >= kPatience)
    {
        // Turned before the switch, since DoPath reads the facing on Enter.
        if (Random::Next() % 2 == 0)
            mEnemy->TurnAround();
        mEnemy->ChangeState("DoPath");
    }
}
