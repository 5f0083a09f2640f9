/*
 * Flees in hops: Enter launches the first, OnCollisionStarted records the landing, and Update
 * waits out a short pause on the ground before it launches the next hop or changes to idle. The
 * landing flag is what passes control from the collision callback to Update. Clouds run on a timer
 * of their own and are dropped in the air as well.
 */
#include "Game/Enemies/GasEnemyRunFromPlayer.h"

#include <cmath>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Physics/Ray.h"
#include "Physics/RayCast.h"
#include "Physics/RigidBody.h"
#include "Platform/Random.h"

namespace
{
constexpr float kHopAcross = 400.0f; // units per second
constexpr float kHopUp = 200.0f;
constexpr float kSafeDistance = 300.0f;
constexpr float kHopPause = 0.02f;     // seconds after a landing
constexpr float kProbeAhead = 200.0f;  // the edge probe's distance ahead
constexpr float kProbeDown = 4.7122498f;
} // namespace

void GasEnemyRunFromPlayer::Initialize()
{
    State::Initialize();
    mToad = dynamic_cast<GasEnemyMachine*>(mMachine);
    mHopTimer.SetMaximumTime(kHopPause);
}

void GasEnemyRunFromPlayer::Enter()
{
    if (!mToad)
        return;
    GasEnemyMachine& toad = *mToad;
    const float playerX = toad.mPlayerTransform ? toad.mPlayerTransform->GetWorldPosition().x : 0.0f;
    // A toad exactly level with the player counts as left of him and flees left; Update breaks the
    // tie the same way.
    mDirection = toad.GetPosition().x > playerX ? 1.0f : -1.0f;
    toad.Face(mDirection > 0.0f);
    if (toad.mRigidBody)
        toad.mRigidBody->Velocity = {mDirection * kHopAcross, kHopUp};
    toad.mCloudTimer.Reset();
    toad.mCloudTimer.Resume();
    toad.PlayOnce("Gas_Jump/Gas_Jump_Anticip");
    mHopTimer.Resume();
    mHopTimer.Reset();
}

void GasEnemyRunFromPlayer::Update()
{
    if (!mToad)
        return;
    GasEnemyMachine& toad = *mToad;
    toad.mCloudTimer.Update();
    if (toad.mCloudTimer.IsFinished())
    {
        toad.mCloudTimer.Reset();
        if (toad.mNextCloud < toad.mGasClouds.size())
            if (GameObject* cloud = toad.mGasClouds[toad.mNextCloud])
            {
                if (auto* transform = cloud->GetComponent<TransformComponent>())
                    transform->SetWorldPosition(toad.GetPosition());
                cloud->SetEnabled(true);
            }
        // The index moves on even when a slot is null, so a missing cloud costs one puff and not
        // the rest of the trail. The pool size must not be 0.
        toad.mNextCloud = (toad.mNextCloud + 1) % toad.mCloudPoolSize;
        toad.mCloudTimer.SetMaximumTime(static_cast<float>(Random::Next()) * 6.1037022e-06f + 0.1f);
    }
    if (!mLanded)
        return;
    // Reached only after a landing, so the pause is counted from the ground contact and not from
    // the launch.
    mHopTimer.Update();
    if (mHopTimer.mElapsed <= kHopPause)
        return;
    mHopTimer.Reset();
    const glm::vec3 p = toad.GetPosition();
    const float playerX = toad.mPlayerTransform ? toad.mPlayerTransform->GetWorldPosition().x : 0.0f;
    // After an edge turn the toad runs towards the player. Choosing the side afresh on the next
    // landing would send it straight back to the edge.
    if (!mTurned)
    {
        mDirection = playerX < p.x ? 1.0f : -1.0f;
        toad.Face(mDirection > 0.0f);
    }
    if (std::abs(p.x - playerX) >= kSafeDistance)
        toad.ChangeState("GasEnemyIdle");
    else
    {
        if (toad.mRigidBody)
            toad.mRigidBody->Velocity = {mDirection * kHopAcross, kHopUp};
        mLanded = false;
        toad.PlayOnce("Gas_Jump/Gas_Jump_Anticip");
    }
    // The limit is the whole area size on each side of the centre: centre 500 and size 200 give
    // 300 to 700. This comes before the probe, so an edge found now can set the flag again.
    if (p.x > toad.mAreaCentre.x - toad.mAreaSize.x && p.x < toad.mAreaCentre.x + toad.mAreaSize.x)
        mTurned = false;
    Ray probe;
    probe.SetTransform(toad.mTransform);
    probe.SetOrigin({mDirection * kProbeAhead, 0.0f});
    probe.SetOrientation(kProbeDown);
    // A result of -1 means no platform below the point ahead. The x speed is then reversed while
    // the upward speed stays, so a hop of (400, 200) becomes (-400, 200); the speed is set before
    // mDirection changes sign.
    if (RayCastClosest(&probe, nullptr, nullptr, toad.LivePlatforms()) == -1.0f)
    {
        if (toad.mRigidBody)
            toad.mRigidBody->Velocity.x = mDirection * -kHopAcross;
        mDirection = -mDirection;
        toad.Face(!toad.mFacingRight);
        mTurned = true;
    }
}

void GasEnemyRunFromPlayer::OnCollisionStarted(GameObject* other)
{
    if (!mToad || !other || !other->HasTag("Platform"))
        return;
    mLanded = true;
    if (mToad->mRigidBody)
        mToad->mRigidBody->Velocity.x = 0.0f;
}

void GasEnemyRunFromPlayer::Exit()
{
    if (!mToad)
        return;
    if (mToad->mRigidBody)
        mToad->mRigidBody->Velocity = {0.0f, 0.0f};
    // GasTicketer sets this flag; clearing it here means the toad leaves its flight without a
    // ticket.
    mToad->mTicket = false;
}
