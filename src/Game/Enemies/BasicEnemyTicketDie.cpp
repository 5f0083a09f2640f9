#include "Game/Enemies/BasicEnemyTicketDie.h"

#include "Core/GameObject.h"
#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Game/Enemies/EnemyRules.h"
#include "Graphics/SkeletonRenderable.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"
#include "Space/Space.h"

void BasicEnemyTicketDie::Initialize()
{
    BasicEnemyTicketState::Initialize();
    mElapsed = 0.0f;
    mDeathLength = 0.0f;
}

void BasicEnemyTicketDie::Enter()
{
    PlayUnlessPlaying("Basic_Death", false);
    mDeathLength = 0.0f;
    if (mTicketed && mTicketed->mSkeleton)
    {
        spine::AnimationState* state = mTicketed->mSkeleton->mAnimationState;
        spine::TrackEntry* entry = state ? state->getCurrent(0) : nullptr;
        mDeathLength = entry ? entry->getAnimationEnd() - entry->getAnimationStart() : -1.0f;
    }
    mTimeInState = 0.0f;
}

void BasicEnemyTicketDie::Update()
{
    mElapsed += FrameTime();
    if (mElapsed < mDeathLength || !mOwner)
        return;
    EnemyRules::SpawnDebris(mOwner, false,
                            {{"BasicArms", {}}, {"BasicBody", {}}, {"BasicHead", {}}, {"BasicLegs", {}}}, false);
    if (Space* space = mOwner->GetSpace())
        space->DestroyObject(mOwner);
}
