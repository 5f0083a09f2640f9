/*
 * Gives the turret's states their typed machine link and null-checked access to the skeleton and
 * the aim. Initialize must run before the other helpers do anything, since they all but
 * PlayerExists work through mTurret.
 */
#include "Game/Enemies/TurretEnemyState.h"

#include "Game/Enemies/TurretEnemyMachine.h"
#include "Graphics/SkeletonRenderable.h"
#include "Platform/Spine/Animation.h"
#include "Space/Scene.h"
#include "Space/Space.h"

void TurretEnemyState::Initialize()
{
    // Null when the machine is of another type; the helpers then do nothing or return their
    // fallback.
    mTurret = dynamic_cast<TurretEnemyMachine*>(mMachine);
    State::Initialize();
}

void TurretEnemyState::Play(const char* animation, bool loop) const
{
    if (mTurret && mTurret->mSkeleton)
        mTurret->mSkeleton->SetAnimation(animation, loop);
}

void TurretEnemyState::PlayUnlessPlaying(const char* animation, bool loop) const
{
    // The name check lets a running animation go on instead of starting over.
    if (mTurret && mTurret->mSkeleton && mTurret->mSkeleton->GetCurrentAnimationName() != animation)
        mTurret->mSkeleton->SetAnimation(animation, loop);
}

double TurretEnemyState::AnimationTimeLeft() const
{
    // The shooting states treat -1 as a wait already over: -1 less 0.15 or 0.18 is below any time
    // in state.
    return mTurret && mTurret->mSkeleton ? static_cast<double>(mTurret->mSkeleton->GetAnimationTimeLeft()) : -1.0;
}

float TurretEnemyState::AnimationDuration() const
{
    spine::Animation* animation = mTurret && mTurret->mSkeleton ? mTurret->mSkeleton->GetCurrentAnimation() : nullptr;
    return animation ? animation->getDuration() : 0.0f;
}

bool TurretEnemyState::Aim() const
{
    if (!mTurret || !PlayerExists())
        return false;
    mTurret->mAimAngle = mTurret->ComputeAimAngle();
    return true;
}

bool TurretEnemyState::PlayerExists()
{
    Space* first = Scene::Instance()->GetFirstSpace();
    return first && first->FindObjectByName("Player");
}
