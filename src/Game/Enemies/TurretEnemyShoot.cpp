/*
 * Fires one bullet with its sound once the time in state reaches the animation time left less
 * 0.15.
 */
#include "Game/Enemies/TurretEnemyShoot.h"

#include "Audio/SoundEmiter.h"
#include "Game/Enemies/TurretEnemyMachine.h"

void TurretEnemyShoot::Enter()
{
    mTimeInState = 0.0f;
    PlayUnlessPlaying("Turret_Attack", false);
}

void TurretEnemyShoot::Update()
{
    if (!Aim())
        return;
    if (AnimationTimeLeft() - 0.15 > static_cast<double>(mTimeInState))
        return;
    mLastBullet = mTurret->FireBullet();
    --mTurret->Ammo;
    if (mTurret->mShotSound)
    {
        mTurret->mShotSound->SetSound("./data/Sounds/torreta.mp3");
        mTurret->mShotSound->Play();
    }
    // Ammo is already reduced here: 4 becomes 3 and returns to watching, 3 becomes 2 and leads to
    // the spread.
    mTurret->ChangeState(mTurret->Ammo < 3 ? "TurretEnemyShootCone" : "TurretEnemyCheckForPlayer");
}
