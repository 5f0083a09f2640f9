/*
 * Slows the player's dash frame by frame, can move the player toward a set height, and switches to
 * the flight state when its time is up. The starting speed is whatever the machine holds on entry.
 */
#include "Game/Player/HoverBoardEntryStateRecovery.h"

#include <cmath>

#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/SkeletonRenderable.h"

void HoverBoardEntryStateRecovery::Initialize()
{
    State::Initialize();
    mMachine = dynamic_cast<MovementMachine*>(GetMachine());
}

void HoverBoardEntryStateRecovery::Enter()
{
    mTimeInState = 0.0f;
    if (!mMachine)
        return;
    if (ParticleEmitter* particles = mMachine->mParticles)
    {
        particles->ActiveSystem = true;
        particles->Looping = false;
        LoadParticleSystem(particles, "./data/Particles/DashPart.json");
    }
    if (mMachine->mSkeleton)
        mMachine->mSkeleton->SetAnimation("Tavik_Dash", true);
}

void HoverBoardEntryStateRecovery::Update()
{
    if (!mMachine)
        return;
    // At 60 frames a second 0.4 s is about 24 updates, so a dash begun at 1900 ends near 460.
    mMachine->mVelocityX += mMachine->mFacingRight ? -kSlowDown : kSlowDown;
    mMachine->ApplyVelocity();
    if (mAlignHeight && mMachine->mTransform)
    {
        glm::vec3 position = mMachine->mTransform->GetWorldPosition();
        const float d = mTargetHeight - position.y;
        // The margin keeps the player from shaking around the target: within 25 units the height
        // is left alone.
        if (std::fabs(d) > kAlignMargin)
            position.y += (d > 0.0f ? 1.0f : -1.0f) * kAlignSpeed * static_cast<float>(FRC::Instance()->GetDeltaTime());
        mMachine->mTransform->SetWorldPosition(position);
    }
    if (mTimeInState > kDuration)
        mMachine->ChangeState("HoverBoardState");
}
