/*
 * Plays the closing purification animation, then hands the player back to PlayerIdle.
 */
#include "Game/Player/PlayerPurificationRecover.h"

#include "Engine/FRC.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/ParticleEmitter.h"

void PlayerPurificationRecover::Enter()
{
    mPlaying = 0.0f;
    // Without a skeleton there is nothing to wait for.
    mAnimLength = -1.0f;
    if (!mMachine || !mMachine->mSkeleton)
        return;
    mMachine->PlayAnimation("Tavik_Purification/Tavik_Purification_2", false);
    mAnimLength = mMachine->AnimationLength();
}

void PlayerPurificationRecover::Update()
{
    if (!mMachine)
        return;
    // Without a skeleton the length is -1, so a played time of 0 already passes the first test.
    if (mPlaying > mAnimLength && !mMachine->IsAnimation("Tavik_Purification/Tavik_Purification_Loop"))
        mMachine->ChangeState("PlayerIdle");
    mPlaying += static_cast<float>(FRC::Instance()->GetDeltaTime());
}

void PlayerPurificationRecover::Exit()
{
    // Stops the machine's emitter so that a looping effect does not outlast the pose.
    if (mMachine && mMachine->mParticles)
        mMachine->mParticles->ActiveSystem = false;
}
