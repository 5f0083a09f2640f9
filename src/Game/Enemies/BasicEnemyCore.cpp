/*
 * Gives the basic enemies' states their shared tools: cached parts, range and ledge tests,
 * movement, animation and sound, and the reactions to hits and shots. CachePartsAndMixes has to
 * run first, since the helpers work on the pointers it fills. Contacts then feed mPlatforms, which
 * the ledge test casts its rays against, and store the hit before the state changes. With a part
 * missing, a helper skips its work or answers false or 0.
 */
#include "Game/Enemies/BasicEnemyCore.h"

#include <algorithm>
#include <cmath>

#include "Audio/SoundEmiter.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/ShotReceiver.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Physics/RayCast.h"
#include "Physics/RayCaster.h"
#include "Physics/RigidBody.h"
#include "Space/Space.h"

namespace
{
struct Mix
{
    const char* from;
    const char* to;
    float seconds;
};
// Pairs are one-way, so walking to idle needs its own row beside idle to walking.
constexpr Mix kMixes[] = {
    {"Basic_Idle01", "Basic_Walk", 0.5f},   {"Basic_Idle02", "Basic_Walk", 0.5f},
    {"Basic_Walk", "Basic_Idle01", 0.5f},   {"Basic_Walk", "Basic_Idle02", 0.5f},
    {"Basic_Attack", "Basic_Idle01", 0.2f}, {"Basic_Attack", "Basic_Walk", 0.2f},
    {"Basic_Idle01", "Basic_Attack", 0.5f}, {"Basic_Damage", "Basic_Idle01", 0.5f},
};
// Replaces the body's own vertical gravity when the parts are cached.
constexpr float kGravityY = -1000.0f;
} // namespace

void BasicEnemyCore::TurnAround()
{
    mFacingRight = !mFacingRight;
    ShowFacing();
    // The sign carries the side: 80 becomes -80, and PlayerInRangeBox then looks the other way.
    mAttackRange.x = -mAttackRange.x;
}

bool BasicEnemyCore::IsAtLedge() const
{
    if (!mLeftRay || !mRightRay)
        return false;
    const std::vector<GameObject*> platforms = LivePlatforms();
    const bool left = RayCastClosest(mLeftRay, nullptr, nullptr, platforms) != -1.0f;
    const bool right = RayCastClosest(mRightRay, nullptr, nullptr, platforms) != -1.0f;
    // -1 means that a ray met no platform. Two hits are firm ground and two misses are no ground
    // at all; neither counts as a ledge, only one hit with one miss does.
    return left != right;
}

std::vector<GameObject*> BasicEnemyCore::LivePlatforms() const
{
    std::vector<GameObject*> live;
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (!space)
        return live;
    const std::vector<GameObject*>& tagged = space->GetObjectsWithTag("Platform");
    for (GameObject* platform : mPlatforms)
        if (std::find(tagged.begin(), tagged.end(), platform) != tagged.end() && !platform->IsDeleted())
            live.push_back(platform);
    return live;
}

void BasicEnemyCore::HandleContact(GameObject* other, bool firstContactCut)
{
    if (Hitbox* hitbox = EnemyRules::CountedHit(*this, other, kDeathState))
    {
        if (firstContactCut)
            EnemyRules::CutFirstContact(*hitbox);
        // The hit is stored before the state change, so that the hurt state finds this contact's
        // damage, knockback time and hitter.
        EnemyRules::StoreHit(*hitbox, other, mHitDamage, mKnockbackTime, mHitter);
        ChangeState(kHurtState);
    }
    // The search keeps a platform from being added again on each new contact.
    if (other && other->HasTag("Platform") && std::find(mPlatforms.begin(), mPlatforms.end(), other) == mPlatforms.end())
        mPlatforms.push_back(other);
    StateMachine::OnCollisionStarted(other);
}

void BasicEnemyCore::HandleShot()
{
    if (EnemyRules::ConsumeShot(mShotReceiver, *this, kDeathState))
        ChangeState("Stunned");
}

void BasicEnemyCore::CachePartsAndMixes()
{
    if (!mOwner)
        return;
    mTransform = mOwner->GetComponent<TransformComponent>();
    mCollider = mOwner->GetComponent<Collider>();
    mPlayer = EnemyRules::FindPlayer();
    mPlayerTransform = mPlayer ? mPlayer->GetComponent<TransformComponent>() : nullptr;
    mPlayerCollider = mPlayer ? mPlayer->GetComponent<Collider>() : nullptr;

    mSkeleton = mOwner->GetComponent<SkeletonRenderable>();
    // Any other renderable stands in for a missing skeleton, so the enemy can still be flipped
    // though it plays no animations.
    mRenderable = mSkeleton ? mSkeleton : mOwner->GetComponent<Renderable>();
    mShotReceiver = mOwner->GetComponent<ShotReceiver>();
    mHealthComponent = mOwner->GetComponent<Health>();
    mSound = mOwner->GetComponent<SoundEmiter>();

    // Cleared first, so that a repeated call on an owner without a RayCaster leaves no old rays
    // behind.
    mLeftRay = mRightRay = nullptr;
    if (auto* rays = mOwner->GetComponent<RayCaster>())
    {
        mLeftRay = rays->FindRay("LeftRay");
        mRightRay = rays->FindRay("RightRay");
    }
    if (mSkeleton)
        for (const Mix& mix : kMixes)
            mSkeleton->SetMix(mix.from, mix.to, mix.seconds);
    if (auto* body = mOwner->GetComponent<RigidBody>())
        body->gravity.y = kGravityY;
    mParticles = mOwner->GetComponent<ParticleEmitter>();
}

bool BasicEnemyCore::PlayerInRangeBox(const glm::vec2& range) const
{
    if (!mPlayerCollider || !mCollider)
        return false;
    // Half the signed range shifts the box to one side, and its width is the absolute value. From
    // a centre at x 200, a range of -80 gives a centre of 160 and a box from 120 to 200.
    const glm::vec2 centre = EnemyRules::Centre(*mCollider) + glm::vec2(range.x * 0.5f, 0.0f);
    return EnemyRules::BoxesTouch(EnemyRules::Centre(*mPlayerCollider), EnemyRules::Size(*mPlayerCollider), centre,
                                  glm::vec2(std::fabs(range.x), range.y));
}

bool BasicEnemyCore::TouchesPlayer() const
{
    return EnemyRules::CollidersTouch(mCollider, mPlayerCollider);
}

void BasicEnemyCore::Play(const char* animation, bool loop) const
{
    if (mSkeleton)
        mSkeleton->SetAnimation(animation, loop);
}

void BasicEnemyCore::PlayUnlessPlaying(const char* animation, bool loop) const
{
    // Lets a state ask on every frame without setting the running animation anew.
    if (mSkeleton && mSkeleton->GetCurrentAnimationName() != animation)
        mSkeleton->SetAnimation(animation, loop);
}

void BasicEnemyCore::Growl(const char* soundPath) const
{
    if (!mSound)
        return;
    mSound->SetSound(soundPath);
    mSound->Play();
}

float BasicEnemyCore::X() const
{
    // Without a transform the 0 does no harm in MoveBy, because MoveTo then does nothing either.
    return mTransform ? mTransform->GetWorldPosition().x : 0.0f;
}

void BasicEnemyCore::MoveTo(float x) const
{
    // MoveBy ends up here as well, so even a step of 0 resets z.
    if (mTransform)
        mTransform->SetWorldPosition({x, mTransform->GetWorldPosition().y, 0.0f});
}

void BasicEnemyCore::MoveToKeepingZ(float x) const
{
    if (!mTransform)
        return;
    const glm::vec3 position = mTransform->GetWorldPosition();
    mTransform->SetWorldPosition({x, position.y, position.z});
}

void BasicEnemyCore::ShowFacing() const
{
    if (mRenderable)
        mRenderable->SetFlipX(mFacingRight);
}
