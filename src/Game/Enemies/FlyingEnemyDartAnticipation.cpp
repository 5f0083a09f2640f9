/*
 * Plays the wind-up animation once with the bird turned to the player, then starts the dive. Enter
 * measures the animation and Update runs a clock against that length.
 */
#include "Game/Enemies/FlyingEnemyDartAnticipation.h"

#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Graphics/SkeletonRenderable.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"

void FlyingEnemyDartAnticipation::Initialize()
{
    State::Initialize();
    mBird = dynamic_cast<FlyingEnemyMachine*>(mMachine);
}

void FlyingEnemyDartAnticipation::Enter()
{
    mTimeInState = 0.0f;
    mClock = 0.0f;
    // Any clock value exceeds -1, so without a track entry the first Update goes straight to the
    // dive.
    mLength = -1.0f;
    if (!mBird)
        return;
    if (SkeletonRenderable* skeleton = mBird->mSkeleton)
    {
        skeleton->SetAnimation("Flying_Attack_Anticipation", false);
        spine::TrackEntry* entry = skeleton->mAnimationState ? skeleton->mAnimationState->getCurrent(0) : nullptr;
        if (entry)
            mLength = entry->getAnimationEnd() - entry->getAnimationStart();
    }
    const float playerX = mBird->mPlayerTransform ? mBird->mPlayerTransform->GetWorldPosition().x : 0.0f;
    mBird->Face(mBird->GetPosition().x < playerX);
}

void FlyingEnemyDartAnticipation::Update()
{
    // The clock is tested before it is advanced: with a length of 0.5 and frames of 0.25 seconds,
    // the tests see 0, 0.25, 0.5 and 0.75, and the fourth one starts the dive.
    if (mBird && mClock > mLength)
    {
        if (mBird->mSkeleton)
            mBird->mSkeleton->SetAnimation("Flying_Attack_Loop", true);
        mBird->ChangeState("FlyingEnemyDart");
    }
    mClock += static_cast<float>(FRC::Instance()->GetDeltaTime());
}

void FlyingEnemyDartAnticipation::OnCollisionStarted(GameObject* other)
{
    if (mBird)
        mBird->TakeContact(other, true);
}
