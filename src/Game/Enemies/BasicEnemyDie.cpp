/*
 * Rewards the kill on entry, waits for the death animation, then removes the enemy and leaves four
 * pieces of debris. Finish depends on its order: the arena is told while the enemy still exists,
 * and the debris needs the owner's space and transform, so the destruction comes last.
 */
#include "Game/Enemies/BasicEnemyDie.h"

#include <optional>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/BasicEnemyCore.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Player/CallBars.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"
#include "Space/Space.h"

namespace
{
// Offsets of the pieces, x in half enemy widths toward its facing.
struct Piece
{
    float x;
    float y;
    float z;
};
// Entry i belongs to kDebris[i], so the two orders must match. The last piece stays at the enemy's
// centre.
constexpr Piece kSpread[4] = {{3.2f, 0.0f, 0.0f}, {2.8f, 20.0f, 0.0f}, {3.5f, 20.0f, 0.1f}, {0.0f, 0.0f, 0.0f}};
} // namespace

void BasicEnemyDie::Enter()
{
    Reward();
    mElapsed = 0.0f;
    mFinished = false;
    if (SkeletonRenderable* skeleton = mEnemy->mSkeleton)
    {
        mEnemy->PlayUnlessPlaying("Basic_Death", false);
        const spine::TrackEntry* entry = skeleton->mAnimationState ? skeleton->mAnimationState->getCurrent(0) : nullptr;
        // With no track entry the length is -1, so the first update already finishes the death.
        mDeathLength = entry ? entry->getAnimationEnd() - entry->getAnimationStart() : -1.0f;
    }
    mTimeInState = 0.0f;
}

void BasicEnemyDie::Reward()
{
    EnemyRules::RewardKill(CallBars::kKill);
}

void BasicEnemyDie::Update()
{
    mElapsed += FrameTime();
    // mFinished keeps later updates from bursting the enemy a second time.
    if (mFinished || mElapsed < mDeathLength)
        return;
    mFinished = true;
    Finish();
}

void BasicEnemyDie::Finish()
{
    mEnemy->LeaveArena();
    BurstIntoDebris(true);
    DestroyEnemy();
}

void BasicEnemyDie::BurstIntoDebris(bool spread) const
{
    GameObject* owner = mEnemy->GetOwner();
    if (!owner || !mEnemy->mTransform)
        return;
    const glm::vec3 at = mEnemy->mTransform->GetWorldPosition();
    const bool flip = mEnemy->mRenderable && mEnemy->mRenderable->GetFlipX();
    // Half the width, signed by the flip: at width 100 the first piece lands 3.2 * 50 = 160 to the
    // right when flipped, and 160 to the left otherwise.
    const float half = mEnemy->mTransform->GetWorldScale().x * 0.5f * (flip ? 1.0f : -1.0f);
    for (int i = 0; i < 4; ++i)
    {
        // Without spread, the four pieces start at the enemy's position and no flip is passed on.
        const Piece offset = spread ? kSpread[i] : Piece{0.0f, 0.0f, 0.0f};
        const glm::vec3 position{at.x + offset.x * half, at.y + offset.y, at.z + offset.z};
        EnemyRules::SpawnDebris(kDebris[i], owner->GetSpace(), position,
                                spread ? std::optional<bool>(flip) : std::nullopt);
    }
}

void BasicEnemyDie::DestroyEnemy() const
{
    GameObject* owner = mEnemy->GetOwner();
    if (owner && owner->GetSpace())
        owner->GetSpace()->DestroyObject(owner);
}
