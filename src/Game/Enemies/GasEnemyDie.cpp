/*
 * Plays the death animation once and rewards the kill on entry, then swaps the toad for three
 * pieces of debris when the animation's length has passed.
 */
#include "Game/Enemies/GasEnemyDie.h"

#include "Core/GameObject.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Game/Player/CallBars.h"
#include "Graphics/SkeletonRenderable.h"
#include "Space/Space.h"

void GasEnemyDie::Initialize()
{
    State::Initialize();
    mToad = dynamic_cast<GasEnemyMachine*>(mMachine);
}

void GasEnemyDie::Enter()
{
    mTimeInState = 0.0f;
    if (!mToad)
        return;
    mToad->PlayOnce("Gas_Death");
    EnemyRules::RewardKill(CallBars::kKill);
}

void GasEnemyDie::Update()
{
    if (!mToad)
        return;
    GameObject* owner = mToad->mOwner;
    // Comes before the wait, so the arena need not sit through the animation to drop the toad.
    mToad->mArena.RemoveEnemy(owner);
    if (mTimeInState <= mToad->CurrentAnimationLength())
        return;
    Space* space = owner ? owner->GetSpace() : nullptr;
    const glm::vec3 p = mToad->GetPosition();
    // The toad's facing places the pieces; they keep their own flip.
    const float f = mToad->mSkeleton && mToad->mSkeleton->mFlipX ? 1.0f : -1.0f;
    // For a flipped toad at x = 100 the arms land at 120 and the legs at 90; unflipped, at 80 and
    // 110.
    EnemyRules::SpawnDebris("GasArms", space, {p.x + 20.0f * f, p.y + 5.0f, p.z});
    EnemyRules::SpawnDebris("GasBody", space, {p.x, p.y + 12.0f, p.z - 0.1f});
    EnemyRules::SpawnDebris("GasLegs", space, {p.x - 10.0f * f, p.y + 4.0f, p.z});
    if (space)
        space->DestroyObject(owner);
}
