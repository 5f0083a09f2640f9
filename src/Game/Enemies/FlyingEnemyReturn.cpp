/*
 * Carries the bird back round the dive's circle by stepping its angle until it is near the dive's
 * start, then gives the flock its attack token and goes back to idling. The sense of rotation is
 * chosen on entry, and a hit during the wait may still change it once.
 */
#include "Game/Enemies/FlyingEnemyReturn.h"

#include <glm/geometric.hpp>

#include "Core/GameObject.h"
#include "Game/Enemies/FlockComp.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Graphics/SkeletonRenderable.h"
#include "Audio/SoundEmiter.h"

namespace
{
constexpr float kWait = 1.0f;                  // seconds at the dive's end before flying back
constexpr float kLeftHalf = 1.5707964f;        // start angles beyond it began left of the player
} // namespace

void FlyingEnemyReturn::Initialize()
{
    State::Initialize();
    mBird = dynamic_cast<FlyingEnemyMachine*>(mMachine);
}

void FlyingEnemyReturn::Enter()
{
    mTimeInState = 0.0f;
    if (!mBird)
        return;
    if (mBird->mHit)
    {
        // A bird already hit takes its sense from the player's side, and the decision is closed to
        // later hits.
        mGrowing = mBird->PlayerCentre().x <= mBird->GetPosition().x;
        mDecided = true;
    }
    else
    {
        // A start angle of 2.0 makes the angle grow, one of 1.0 makes it shrink.
        mGrowing = mBird->mDiveStartAngle > kLeftHalf;
        mDecided = false;
    }
}

void FlyingEnemyReturn::Update()
{
    if (!mBird)
        return;
    FlyingEnemyMachine& bird = *mBird;
    if (mTimeInState > kWait || bird.mHit)
    {
        // Placed before the angle steps, so the first move uses the angle exactly as it stood on
        // entry.
        bird.SetPosition(bird.PointOnCircle(bird.mDiveAngle));
        bird.mDiveAngle += mGrowing ? bird.mAngularStep : -bird.mAngularStep;
    }
    const glm::vec3 position = bird.GetPosition();
    const glm::vec3 toStart = position - bird.mDiveStart;
    // Squared lengths are compared, which spares a square root.
    if (glm::dot(toStart, toStart) > FlyingEnemyMachine::kNearSquared)
        return;
    bird.mDiveStart = position;
    bird.Face(bird.mIdleTarget.x >= position.x);
    bird.ChangeState("FlyingEnemyNewIddle");
    if (bird.mSkeleton)
        bird.mSkeleton->SetAnimation("Flying_Idle", true);
    if (bird.mFlock)
        bird.mFlock->mAttackToken = true;
    bird.mAttacker = false;
}

void FlyingEnemyReturn::OnCollisionStarted(GameObject* other)
{
    if (!mBird)
        return;
    if (other && other->HasTag("Hitbox"))
    {
        mBird->mHit = true;
        // Once the wait is over the bird is already moving, so a hit no longer turns it round.
        if (mTimeInState < kWait && !mDecided)
        {
            mGrowing = mBird->PlayerCentre().x <= mBird->GetPosition().x;
            mDecided = true;
        }
    }
    mBird->TakeContact(other, false);
}

void FlyingEnemyReturn::Exit()
{
    if (mBird && mBird->mSound)
        mBird->mSound->PlayAndSetQueue(false);
}
