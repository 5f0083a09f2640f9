/*
 * Keeps the aim on the player until ReloadTime has passed, then refills Ammo from mMagazine and
 * goes back to watching.
 */
#include "Game/Enemies/TurretEnemyReload.h"

#include "Game/Enemies/TurretEnemyMachine.h"

void TurretEnemyReload::Enter()
{
    mTimeInState = 0.0f;
    // The new magazine starts again at the pool's first slot.
    if (mTurret)
        mTurret->mNextBullet = 0;
    PlayUnlessPlaying("Turret_Idle", true);
}

void TurretEnemyReload::Update()
{
    if (!mTurret)
        return;
    mTurret->mAimAngle = mTurret->ComputeAimAngle();
    if (mTimeInState <= mTurret->ReloadTime)
        return;
    mTurret->Ammo = mTurret->mMagazine;
    mTurret->ChangeState("TurretEnemyCheckForPlayer");
}
