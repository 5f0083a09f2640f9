#include "Game/Player/PlayerAttackStep.h"

#include "Game/Player/AttackRecord.h"
#include "Game/Player/MovementMachine.h"

bool PlayerAttackStep::BeginStep()
{
    mRecord = nullptr;
    if (!mMachine)
        return false;
    if (mMachine->mInputBuffer.empty())
    {
        mMachine->LeaveCombo("PlayerIdle");
        return false;
    }
    mTimeInState = 0.0f;
    ++mMachine->mComboStep;
    mMachine->mComboTimer = 0.0f;
    return true;
}

const AttackRecord* PlayerAttackStep::Playing()
{
    if (mMachine && !mRecord)
        mMachine->ChangeState("PlayerIdle");
    return mMachine ? mRecord : nullptr;
}

bool PlayerAttackStep::TakeFollowUp(size_t press)
{
    mRecord = mMachine->FollowUp(press, mRecordIndex);
    if (!mRecord)
        mMachine->LeaveCombo("PlayerIdle");
    return mRecord != nullptr;
}

void PlayerAttackStep::EndStep()
{
    if (!mMachine)
        return;
    // Also after a step that played nothing: its index, as the follow-up search left it, stands
    // as the last record.
    mMachine->mLastRecord = mRecordIndex;
    mMachine->DisableAttackHitbox();
}
