/*
 * Follows the player with the aim angle and decides when a shot may start. Each update takes the
 * distance from the muzzle to the aim point, waits out FireRate, then casts a ray at the collected
 * obstacles before it hands over to the shooting state.
 */
#include "Game/Enemies/TurretEnemyCheckForPlayer.h"

#include <glm/geometric.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/TurretEnemyMachine.h"
#include "Physics/Collider.h"
#include "Physics/RayCast.h"

void TurretEnemyCheckForPlayer::Enter()
{
    PlayUnlessPlaying("Turret_Idle", true);
    mTimeInState = 0.0f;
}

void TurretEnemyCheckForPlayer::Update()
{
    if (!mTurret || !PlayerExists())
        return;
    const float a = mTurret->ComputeAimAngle();
    const float toPlayer = glm::length(mTurret->mAimPoint - mTurret->mMuzzle);
    if (toPlayer >= mTurret->Range)
    {
        // Out of range the angle moves one degree per update away from zero, downwards when it is
        // exactly 0.
        mTurret->mAimAngle += mTurret->mAimAngle > 0.0f ? 1.0f : -1.0f;
        return;
    }
    mTurret->mAimAngle = a;
    if (mTimeInState <= mTurret->FireRate)
        return;
    mTurret->PruneObstacles();
    mNearestObstacle = nullptr;
    // A negative value means no hit yet, so the first positive ray distance is taken whatever its
    // size.
    mNearestHit = -1.0f;
    for (GameObject* obstacle : mTurret->mObstacles)
    {
        auto* collider = obstacle ? obstacle->GetComponent<Collider>() : nullptr;
        if (!collider)
            continue;
        const TransformComponent& box = collider->GetTransform();
        float t = -1.0f;
        if (collider->GetShape() == AABB || collider->GetShape() == OBB)
            t = RayVsBox(mTurret->mMuzzle, mTurret->mAimDirection, box.GetWorld());
        else if (collider->GetShape() == CIRCLE)
            t = RayVsCircle(mTurret->mMuzzle, mTurret->mAimDirection, glm::vec2(box.GetWorldPosition()),
                            box.GetWorldScale().x);
        if (t > 0.0f && (mNearestHit < 0.0f || t < mNearestHit))
        {
            mNearestHit = t;
            mNearestObstacle = obstacle;
        }
    }
    if (mNearestObstacle)
    {
        auto* transform = mNearestObstacle->GetComponent<TransformComponent>();
        const glm::vec2 at = transform ? glm::vec2(transform->GetWorldPosition()) : mTurret->mMuzzle;
        // The obstacle's centre is compared here, not the ray's hit: with the player at 300, a
        // centre at 200 blocks the shot and one at 350 does not.
        if (toPlayer > glm::length(at - mTurret->mMuzzle))
            return;
    }
    mTurret->ChangeState("TurretEnemyShoot");
}
