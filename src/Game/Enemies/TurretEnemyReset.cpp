/*
 * Plays the reaction to a hit: Enter applies the damage that the machine stored and starts the
 * particles, and Update returns to watching after the animation's length.
 */
#include "Game/Enemies/TurretEnemyReset.h"

#include "Core/GameObject.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Enemies/TurretEnemyMachine.h"
#include "Game/Player/Health.h"
#include "Graphics/ParticleEmitter.h"

void TurretEnemyReset::Enter()
{
    mTimeInState = 0.0f;
    PlayUnlessPlaying("Turret_Damage", true);
    if (!mTurret)
        return;
    // A true result means the turret is beaten, and its end is requested under the death state's
    // name.
    if (EnemyRules::ApplyDamage(mOwner ? mOwner->GetComponent<Health>() : nullptr, mTurret->mStoredDamage))
        EnemyRules::RequestEnd(*mTurret, "TurretEnemyDie");
    if (mTurret->mParticles)
    {
        LoadParticleSystem(mTurret->mParticles, "./data/Particles/EnemyDamage.json");
        mTurret->mParticles->ActiveSystem = true;
    }
}

void TurretEnemyReset::Update()
{
    if (mTurret && mTimeInState > AnimationDuration())
        mTurret->ChangeState("TurretEnemyCheckForPlayer");
}

void TurretEnemyReset::Exit()
{
    if (!mTurret)
        return;
    // The hit is used up here, so its damage does not carry over to a later one.
    mTurret->mStoredDamage = 0.0f;
    mTurret->mStoredKnockbackTime = 0.0f;
    if (mTurret->mParticles)
        mTurret->mParticles->ActiveSystem = false;
}
