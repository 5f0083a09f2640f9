/*
 * Gives the charger's states helpers over the machine's skeleton and transform that tolerate
 * missing parts, all reached through the mCharger link set in Initialize.
 */
#include "Game/Enemies/ChargerEnemyState.h"

#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/ChargerEnemyMachine.h"
#include "Graphics/SkeletonRenderable.h"

void ChargerEnemyState::Initialize()
{
    // A machine of another type leaves mCharger null, which turns Play and MoveX into no-ops.
    mCharger = dynamic_cast<ChargerEnemyMachine*>(mMachine);
    State::Initialize();
}

float ChargerEnemyState::FrameTime()
{
    return static_cast<float>(FRC::Instance()->GetDeltaTime());
}

void ChargerEnemyState::Play(const char* animation, bool loop) const
{
    if (mCharger && mCharger->mSkeleton)
        mCharger->mSkeleton->SetAnimation(animation, loop);
}

bool ChargerEnemyState::IsPlaying(const char* animation) const
{
    return mCharger && mCharger->mSkeleton && mCharger->mSkeleton->GetCurrentAnimationName() == animation;
}

void ChargerEnemyState::PlayUnlessPlaying(const char* animation, bool loop) const
{
    // Asking first keeps a running animation from being set again on repeated calls.
    if (!IsPlaying(animation))
        Play(animation, loop);
}

void ChargerEnemyState::MoveX(float step) const
{
    if (!mCharger || !mCharger->mTransform)
        return;
    // step is a distance, added without any frame time.
    const glm::vec3& p = mCharger->mTransform->GetWorldPosition();
    mCharger->mTransform->SetWorldPosition({p.x + step, p.y, 0.0f});
}
