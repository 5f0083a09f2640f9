/*
 * Waits until the time in state has reached both BurstRate and the animation time left less 0.18,
 * then spends one round per update until Ammo falls below 1 and the reload takes over.
 */
#include "Game/Enemies/TurretEnemyBurst.h"

#include "Game/Enemies/TurretEnemyMachine.h"

void TurretEnemyBurst::Enter()
{
    mTimeInState = 0.0f;
    PlayUnlessPlaying("Turret_Attack", false);
}

void TurretEnemyBurst::Update()
{
    if (!Aim())
        return;
    const double time = static_cast<double>(mTimeInState);
    if (time < AnimationTimeLeft() - 0.18 || mTimeInState < mTurret->BurstRate)
        return;
    mLastBullet = mTurret->FireBullet();
    --mTurret->Ammo;
    // Its own name keeps it current: the next frame fires again.
    mTurret->ChangeState(mTurret->Ammo < 1 ? "TurretEnemyReload" : "TurretEnemyShoot");
}
