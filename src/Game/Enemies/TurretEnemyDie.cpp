#include "Game/Enemies/TurretEnemyDie.h"

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Enemies/TurretEnemyMachine.h"
#include "Game/Player/CallBars.h"
#include "Graphics/Renderable.h"
#include "Space/Space.h"

void TurretEnemyDie::Enter()
{
    mDone = false;
    if (mTurret && mTurret->OnCeiling)
        PlayUnlessPlaying("Turret_Death_02", true);
    else
        PlayUnlessPlaying("Turret_Death_01", true);
    EnemyRules::KillReward(CallBars::kHit);
    PlayUnlessPlaying("Turret_Death", true);
    mTimeInState = 0.0f;
}

void TurretEnemyDie::Update()
{
    if (!mTurret || mDone || mTimeInState <= AnimationDuration())
        return;
    auto* renderable = mOwner ? mOwner->GetComponent<Renderable>() : nullptr;
    const float w = mTurret->mWidth;
    const float h = mTurret->mHeight;
    EnemyRules::SpawnDebris(mOwner, renderable && renderable->GetFlipX(),
                            {{"TurretBase", {0.0f, 0.0f, 0.0f}},
                             {"TurretCenter", {5.0f, 20.0f, 0.0f}},
                             {"TurretHead", {-h, 0.0f, 0.0f}},
                             {"TurretLeg", {-w, 0.0f, 0.0f}}});
    Exit();
}

void TurretEnemyDie::Exit()
{
    if (!mTurret || mDone)
        return;
    mDone = true;
    // Destroyed through the space only: the space's own teardown shuts each bullet down once.
    mTurret->DestroyPool();
    EnemyRules::LeaveArena(mTurret->mArena, mOwner);
    if (mOwner && mOwner->GetSpace())
        mOwner->GetSpace()->DestroyObject(mOwner);
}
