/*
 * Fires three pool bullets in one update and scales their vertical speeds: a y of 400 gives 400,
 * about 60 and about -323. Ammo is not counted down, as the reload that follows refills it.
 */
#include "Game/Enemies/TurretEnemyShootCone.h"

#include "Core/GameObject.h"
#include "Game/Enemies/TurretEnemyMachine.h"
#include "Physics/RigidBody.h"

namespace
{
// Vertical speed factors of the spread's second and third bullets.
constexpr float kSpread[3] = {1.0f, 0.14943814f, -0.8075581f};
} // namespace

void TurretEnemyShootCone::Enter()
{
    mTimeInState = 0.0f;
    // Play restarts the attack animation even if the single shot before it left the same one
    // running.
    Play("Turret_Attack", false);
}

void TurretEnemyShootCone::Update()
{
    if (!Aim())
        return;
    if (static_cast<double>(mTimeInState) < AnimationTimeLeft() - 0.18)
        return;
    for (float factor : kSpread)
    {
        mLastBullet = mTurret->FireBullet();
        if (auto* body = mLastBullet ? mLastBullet->GetComponent<RigidBody>() : nullptr)
            body->Velocity.y *= factor;
    }
    mTurret->ChangeState("TurretEnemyReload");
}
