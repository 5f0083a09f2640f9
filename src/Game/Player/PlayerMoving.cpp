/*
 * Turns held left or right input into horizontal speed and picks the walk, run, rise or fall
 * animation from the speed and the vertical velocity. Enter chooses the starting animation from
 * the machine's keep-running flag; each Update then changes the speed, applies it and reads the
 * action inputs. State changes do not end an Update early, so the later steps still run in that
 * frame. The dust is on from Enter and when a run starts or a fall ends on a platform, and off in
 * the air and on Exit.
 */
#include "Game/Player/PlayerMoving.h"

#include <algorithm>
#include <cmath>

#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/ParticleEmitter.h"

namespace
{
constexpr const char* kWalk = "Tavik_Walk";
constexpr const char* kRun = "Tavik_Run";
constexpr const char* kFall = "Tavik_Jump/Tavik_Jump_Down4";
constexpr const char* kRise = "Tavik_Jump/Tavik_Jump_Up2";
constexpr const char* kDustFile = "./data/Particles/DustPart.json";
constexpr float kRunSpeed = 400.0f;
} // namespace

void PlayerMoving::Initialize()
{
    // The base call caches the machine, so it has to come before the check below.
    PlayerState::Initialize();
    if (!mMachine)
        return;
    if (ParticleEmitter* dust = mMachine->ClusterEmitter(0))
    {
        MovementMachine::LoadEffect(dust, kDustFile, false);
        dust->ActiveSystem = false;
        dust->Looping = true;
    }
}

void PlayerMoving::SetDust(bool on) const
{
    if (ParticleEmitter* dust = mMachine ? mMachine->ClusterEmitter(0) : nullptr)
        dust->ActiveSystem = on;
}

void PlayerMoving::Enter()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    SetDust(true);
    // Attack inputs buffered before this state must not count towards a combo started from here.
    m->mInputBuffer.clear();
    m->PlayAnimation(m->mKeepRunning ? kRun : kWalk, true);
    mRunStarted = m->mKeepRunning;
    if (m->VerticalVelocity() < -10.0f)
    {
        SetDust(false);
        m->PlayUnlessCurrent(kFall, false);
    }
}

void PlayerMoving::Update()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    m->StopBodyHorizontal();

    if (IsRightHeld())
    {
        const float dt = static_cast<float>(FRC::Instance()->GetDeltaTime());
        // An acceleration of 600 adds 10 units/s in a frame of 1/60 s; the clamp holds the speed
        // within the limit in both directions.
        m->mVelocityX = std::clamp(m->mVelocityX + m->Acceleration * dt, -m->MaxSpeed(), m->MaxSpeed());
        m->mFacingRight = true;
        // A turn drops the speed to zero and passes through idle; the flag lets the next Enter
        // start in the run animation.
        if (m->mFacingRight != m->mPrevFacingRight)
        {
            m->mKeepRunning = true;
            m->mVelocityX = 0.0f;
            m->ChangeState("PlayerIdle");
        }
    }
    else if (IsLeftHeld())
    {
        m->AccelerateX(-m->Acceleration);
        m->mFacingRight = false;
        if (m->mFacingRight != m->mPrevFacingRight)
        {
            m->mVelocityX = 0.0f;
            m->ChangeState("PlayerIdle");
            m->mKeepRunning = true;
        }
    }
    else
    {
        m->ChangeState("PlayerIdle");
        m->mKeepRunning = false;
    }

    // The flag makes the run animation start once, not restart every frame; -450 counts as running
    // just as 450 does.
    if (!mRunStarted && std::fabs(m->mVelocityX) > kRunSpeed)
    {
        if (m->mSkeleton)
        {
            m->PlayAnimation(kRun, true);
            SetDust(true);
        }
        mRunStarted = true;
    }
    if (IsJumpPressed() && m->mGrounded && !(m->mAirborne && m->mHasJumped))
    {
        m->ChangeState("PlayerJumping");
        m->mGrounded = false;
    }
    if (IsDashPressed() && m->CanDash())
        m->ChangeState("PlayerDashingFast");
    m->ApplyVelocity();
    // Stored after both direction branches have compared against it; any earlier and a turn would
    // go unnoticed.
    m->mPrevFacingRight = m->mFacingRight;

    if (m->BufferAttackInput() != 0)
        m->SelectComboState();

    const bool slam = m->mAirborne && IsDownHeld() && IsHeavyAttackPressed();
    const float vy = m->VerticalVelocity();
    if (vy < -100.0f)
    {
        if (slam)
            m->ChangeState("PlayerGroundSlam");
        SetDust(false);
        m->PlayUnlessCurrent(kFall, false);
    }
    // Between -100 and 10 neither branch runs, so at -50 the current animation simply carries on.
    if (vy > 10.0f)
    {
        SetDust(false);
        m->PlayUnlessCurrent(kRise, false);
    }
    if (slam)
        m->ChangeState("PlayerGroundSlam");
    if (IsUpAttackInput())
        m->ChangeState("PlayerUpwardsAttack");
    if (MovementMachine::IsCallPressed())
        m->ChangeState("TheCall");
}

void PlayerMoving::OnCollisionStarted(GameObject* other)
{
    if (!mMachine || !other || !other->HasTag("Platform"))
        return;
    mMachine->mGrounded = true;
    if (mMachine->IsAnimation(kFall))
    {
        SetDust(true);
        mMachine->PlayAnimation(kRun, true);
    }
}

void PlayerMoving::Exit()
{
    SetDust(false);
}
