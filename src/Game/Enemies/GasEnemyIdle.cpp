/*
 * Rests the toad until a timer ends: the jump timer, restarted on entry and advanced here, or the
 * attack timer, which the machine advances.
 */
#include "Game/Enemies/GasEnemyIdle.h"

#include "Game/Enemies/GasEnemyMachine.h"

void GasEnemyIdle::Initialize()
{
    State::Initialize();
    mToad = dynamic_cast<GasEnemyMachine*>(mMachine);
}

void GasEnemyIdle::Enter()
{
    if (!mToad)
        return;
    mToad->mJumpTimer.Reset();
    mToad->mJumpTimer.Resume();
    mToad->PlayLooped("Gas_Idle");
}

void GasEnemyIdle::Update()
{
    if (!mToad)
        return;
    mToad->mJumpTimer.Update();
    if (mToad->mJumpTimer.IsFinished())
        mToad->ChangeState("GasEnemyJump");
    if (mToad->mAttackTimer.IsFinished())
    {
        // Restarted with a fresh interval before leaving, so the finished timer does not trigger
        // another attack on return.
        mToad->mAttackTimer.Reset();
        mToad->mAttackTimer.SetMaximumTime(GasEnemyMachine::DrawAttackTime());
        mToad->ChangeState("GasEnemyAttack");
    }
}
