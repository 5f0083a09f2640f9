/*
 * Slows the player after a dash, with a burst of particles, and asks for PlayerIdle after kLength.
 * An attack press leads to PlayerAttack3 instead.
 */
#include "Game/Player/PlayerDashRecovering.h"

#include "Engine/InputManager.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/ParticleEmitter.h"

void PlayerDashRecovering::Enter()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    if (ParticleEmitter* burst = m->ClusterEmitter(1))
        if (MovementMachine::LoadEffect(burst, "./data/Particles/DashPart.json", false))
        {
            burst->Looping = false;
            burst->ActiveSystem = true;
        }
    mTimeInState = 0.0f;
    m->PlayAnimation("Tavik_Dash", true);
}

void PlayerDashRecovering::Update()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    // Per frame, not per second, and on past 0.
    m->mVelocityX -= m->FacingSign() * kSlowDown;
    // Facing right from 1900, ten updates leave 700 and sixteen give -20.
    m->ApplyVelocity();
    if (mTimeInState > kLength)
        m->ChangeState("PlayerIdle");
    if (mTimeInState < kAttackWindow && (IsHeavyAttackPressed() || IsLightAttackPressed()))
    {
        // Set before the change of state, because PlayerAttack3 looks up its record from the last
        // record and the press at position 2, here the 2. Light and heavy presses give the same
        // attack.
        m->mLastRecord = 1;
        m->mInputBuffer = {1, 1, 2};
        m->ChangeState("PlayerAttack3");
    }
}

void PlayerDashRecovering::Exit()
{
    if (!mMachine)
        return;
    mMachine->mDashing = false;
    mMachine->mDashAttackTimer = mMachine->mDashAttackWindow;
}
