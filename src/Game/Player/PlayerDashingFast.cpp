/*
 * Spends a dash charge, sets full speed in the facing direction and, on its first update, asks for
 * PlayerDashRecovering.
 */
#include "Game/Player/PlayerDashingFast.h"

#include "Audio/SoundEmiter.h"
#include "Game/Player/MovementMachine.h"

void PlayerDashingFast::Enter()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    // Nothing is tested here: the caller has to ask CanDash() first.
    --m->mDashCharges;
    mTimeInState = 0.0f;
    m->mVelocityX = m->FacingSign() * kDashSpeed;
    m->PlayAnimation("Tavik_Hoverboard", true);
    m->mDashing = true;
    if (m->mSound)
    {
        m->mSound->SetSound(kSound);
        m->mSound->Play();
    }
}

void PlayerDashingFast::Update()
{
    if (!mMachine)
        return;
    mMachine->ApplyVelocity();
    mMachine->ChangeState("PlayerDashRecovering");
}
