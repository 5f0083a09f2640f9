/*
 * Carries the player through a jump with air steering, one optional second jump and animations for
 * take-off, rise, peak and fall. StartJumpAnticipation serves both jumps and sets mPhaseEnd, the
 * state time at which the take-off animation is over and the rise may begin. A platform contact, a
 * dash, an attack or a slam leads out of the state.
 */
#include "Game/Player/PlayerJumping.h"

#include <cmath>

#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Game/Player/MovementMachine.h"

namespace
{
constexpr const char* kTakeOff = "Tavik_Jump/Tavik_Jump_Anticipation1";
constexpr const char* kRise = "Tavik_Jump/Tavik_Jump_Up2";
constexpr const char* kPeak = "Tavik_Jump/Tavik_Jump_Peak3";
constexpr const char* kFall = "Tavik_Jump/Tavik_Jump_Down4";
constexpr const char* kLanding = "Tavik_Jump/Tavik_Jump_Recuperation5";

// The second jump is stronger the sooner it follows the first.
float SecondJumpBoost(float t)
{
    // The bounds are exclusive: 0.1 s gives 150, exactly 0.2 s gives 100 and exactly 0.4 s
    // nothing.
    if (t < 0.2f)
        return 150.0f;
    if (t < 0.4f)
        return 100.0f;
    return 0.0f;
}
} // namespace

void PlayerJumping::StartJumpAnticipation()
{
    MovementMachine* m = mMachine;
    if (m->mSkeleton)
    {
        m->PlayAnimation(kTakeOff, false);
        mPhaseEnd = mTimeInState + m->AnimationLength();
    }
    m->mHasJumped = true;
    m->SetVerticalVelocity(m->JumpSpeed);
}

void PlayerJumping::Enter()
{
    mTimeInState = 0.0f;
    if (!mMachine)
        return;
    StartJumpAnticipation();
    mMachine->mAirborne = true;
    mSecondJumpUsed = mRisingStarted = mPeakStarted = false;
    // An offset, never the tuning itself: a save taken mid-jump stores the real limit.
    mMachine->mMaxXVelocityOffset = -kAirSpeedCut;
}

void PlayerJumping::Update()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    const float t = mTimeInState;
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
    else
        m->mVelocityX = 0.0f;
    if (m->mFacingRight != m->mPrevFacingRight)
        m->mVelocityX = 0.0f;

    // At time 0 the press that started the first jump may still read as pressed and would use up
    // the second jump.
    if (IsJumpPressed() && !mSecondJumpUsed && t != 0.0f)
    {
        const float boost = SecondJumpBoost(t);
        // Raised only for the call, which reads JumpSpeed, and put back after it: 900 with a boost
        // of 100 jumps at 1000.
        m->JumpSpeed += boost;
        StartJumpAnticipation();
        m->JumpSpeed -= boost;
        mSecondJumpUsed = true;
    }
    if (IsDashPressed() && m->CanDash())
        m->ChangeState("PlayerDashingFast");
    m->ApplyVelocity();
    m->mPrevFacingRight = m->mFacingRight;

    // The press has to be in the buffer, as PlayerAttack1 reads it as its opener and leaves for
    // PlayerIdle on an empty one.
    if (m->BufferAttackInput() != 0)
        m->ChangeState("PlayerAttack1");
    if (!mRisingStarted && t > mPhaseEnd)
    {
        mRisingStarted = true;
        m->PlayAnimation(kRise, true);
    }
    const float vy = m->VerticalVelocity();
    // The peak shows only if an update catches the speed within 1 of zero; a step from 5 to -5
    // skips it.
    if (t > 0.5f && !mPeakStarted && std::fabs(vy) < 1.0f)
    {
        mPeakStarted = true;
        if (m->mSkeleton)
        {
            m->PlayAnimation(kPeak, false);
            mPhaseEnd = m->AnimationLength() + t;
        }
    }
    if (vy < -200.0f)
        m->PlayAnimation(kFall, true);
    if (m->mAirborne && IsDownHeld() && IsHeavyAttackPressed())
        m->ChangeState("PlayerGroundSlam");
    if (IsUpAttackInput())
        m->ChangeState("PlayerUpwardsAttack");
}

void PlayerJumping::OnCollisionStarted(GameObject* other)
{
    if (!mMachine || !other || !other->HasTag("Platform"))
        return;
    mMachine->PlayAnimation(kLanding, false);
    mMachine->ChangeState("PlayerIdle");
    mMachine->mAirborne = true;
}

void PlayerJumping::Exit()
{
    if (mMachine)
        mMachine->mMaxXVelocityOffset = 0.0f;
}
