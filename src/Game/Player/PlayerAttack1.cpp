/*
 * Plays the opening attack of a combo, on the ground or in the air. Enter picks the record from
 * the first buffered press; Update measures the hit, the lunge and the press margin against
 * mTimeInState, then asks for PlayerAttack2 or PlayerIdle. The machine's input buffer links the
 * steps, and EndStep hands mRecordIndex on as the last record.
 */
#include "Game/Player/PlayerAttack1.h"

#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Game/Player/AttackRecord.h"
#include "Game/Player/MovementMachine.h"

void PlayerAttack1::Enter()
{
    if (!BeginStep())
        return;
    MovementMachine* m = mMachine;
    // front() is allowed here because BeginStep returns false on an empty buffer. Press 1 takes
    // record 0, any other press record 7.
    mRecordIndex = m->mInputBuffer.front() == 1 ? 0 : 7;
    mRecord = m->GetRecord(mRecordIndex);
    if (mRecord && !mRecord->mAnimation.empty())
        m->PlayAnimation(mRecord->mAnimation.c_str(), !m->mAirborne);
    m->TurnToHeldSide(1);
}

void PlayerAttack1::Update()
{
    const AttackRecord* record = Playing();
    if (!record)
        return;
    MovementMachine* m = mMachine;
    const AttackRecord& r = *record;
    const float t = mTimeInState;
    const float s = m->FacingSign();
    const bool inAir = m->mAirborne;

    if (IsJumpPressed())
        m->LeaveCombo("PlayerJumping");
    if (IsDashPressed() && m->CanDash())
        m->LeaveCombo("PlayerDashingFast");
    if (inAir)
    {
        // Steering in the air turns the player but keeps its drift.
        m->mVelocityX = m->mLastVelocityX;
        if (IsRightHeld())
        {
            m->AccelerateX(m->Acceleration);
            m->mFacingRight = true;
        }
        else if (IsLeftHeld())
        {
            m->AccelerateX(-m->Acceleration);
            m->mFacingRight = false;
        }
        if (m->mFacingRight != m->mPrevFacingRight)
        {
            m->mKeepRunning = true;
            m->ChangeState("PlayerIdle");
        }
    }
    if (t > r.Delay)
    {
        m->HitWithRecord(r);
        if (!inAir)
            m->mVelocityX = s * r.Displacement.x;
    }
    if (r.InputMargin.x < t && t < r.InputMargin.y)
        m->BufferAttackInput();
    if (t >= r.Displacement.y)
        m->mVelocityX = 0.0f;
    else if (!inAir)
    {
        m->mVelocityX = static_cast<float>(m->LungeVelocity(r, t));
        m->MoveAttackHitbox(m->mAttackHitboxObject, r.Displacement.x);
    }
    if (t > r.Time)
    {
        m->DisableAttackHitbox();
        if (t > r.Time + r.Recovery)
        {
            if (inAir)
                m->ResetCombo();
            // The opener counts as one entry, so {1} goes to PlayerIdle and {1, 1} to
            // PlayerAttack2, which takes the press at position 1.
            if (m->mInputBuffer.size() < 2)
            {
                m->ChangeState("PlayerIdle");
                return;
            }
            m->ChangeState("PlayerAttack2");
        }
    }
    // In the air the drift wins over everything set above; without this the end of the lunge would
    // stop the player in mid-flight.
    if (inAir)
        m->mVelocityX = m->mLastVelocityX;
    m->ApplyVelocity();
}

void PlayerAttack1::Exit()
{
    EndStep();
    if (mMachine && mMachine->mAirborne)
        mMachine->mVelocityX = mMachine->mLastVelocityX;
}
