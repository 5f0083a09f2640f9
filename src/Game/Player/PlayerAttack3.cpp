/*
 * Plays the closing attack of a combo, taking its record from the third buffered press, and can
 * lead back to the opener. Update hits and lunges by the record's times; a press inside the margin
 * sets mRestart, which makes the end of the step ask for PlayerAttack1 instead of PlayerIdle. Dash
 * and jump leave the combo early.
 */
#include "Game/Player/PlayerAttack3.h"

#include "Engine/InputManager.h"
#include "Game/Player/AttackRecord.h"
#include "Game/Player/MovementMachine.h"

namespace
{
constexpr int kAlternatingRecord = 3; // HeavyNormal3 swaps between the two heavy animations
}

void PlayerAttack3::Enter()
{
    if (!BeginStep())
        return;
    MovementMachine* m = mMachine;
    mRestart = false;
    m->TurnToHeldSide(MovementMachine::kKeepBuffer);
    if (!TakeFollowUp(2))
        return;
    if (!m->mAirborne)
        m->mVelocityX = m->FacingSign() * mRecord->Displacement.x;
    if (!m->mSkeleton)
        return;
    if (mRecordIndex == kAlternatingRecord)
    {
        // Flipped before use and kept in the machine, so the choice outlasts this step: from 0
        // this plays entry 1, the next time entry 0.
        m->mHeavyAnimIndex = m->mHeavyAnimIndex == 0 ? 1 : 0;
        m->PlayAnimation(m->mHeavyAnims[m->mHeavyAnimIndex], false);
    }
    else if (!mRecord->mAnimation.empty())
        m->PlayAnimation(mRecord->mAnimation.c_str(), false);
}

void PlayerAttack3::Update()
{
    const AttackRecord* record = Playing();
    if (!record)
        return;
    MovementMachine* m = mMachine;
    const AttackRecord& r = *record;
    const float t = mTimeInState;
    const bool onGround = !m->mAirborne;

    if (IsDashPressed() && m->CanDash())
        m->LeaveCombo("PlayerDashingFast");
    if (t > r.Delay && m->mAttackHitboxObject)
    {
        m->HitWithRecord(r);
        m->mVelocityX = m->FacingSign() * r.Displacement.x;
    }
    if (t > r.Time)
    {
        if (mRestart)
            m->ChangeState("PlayerAttack1");
        else
            m->LeaveCombo("PlayerIdle");
    }
    if (t < r.Displacement.y)
    {
        if (onGround)
            m->mVelocityX = static_cast<float>(m->LungeVelocity(r, t));
        m->ApplyVelocity();
        if (onGround)
            m->MoveAttackHitbox(m->mAttackHitboxObject, r.Displacement.x);
    }
    if (r.InputMargin.x < t && t < r.InputMargin.y)
        if (m->BufferAttackInput() != 0 && !mRestart && m->mGrounded)
        {
            // Only the newest press is kept, so {1, 1, 2, 1} becomes {1}, which PlayerAttack1
            // reads as its opener. mRestart stops a later press from cutting the buffer again.
            m->mInputBuffer = {m->mInputBuffer.back()};
            mRestart = true;
        }
    if (IsJumpPressed())
        m->LeaveCombo("PlayerJumping");
}

void PlayerAttack3::Exit()
{
    if (!mMachine)
        return;
    // The empty test must stay first, as front() on an empty buffer is undefined.
    if (mMachine->mInputBuffer.empty() || mMachine->mInputBuffer.front() == 2)
        mMachine->ResetCombo();
    EndStep();
}
