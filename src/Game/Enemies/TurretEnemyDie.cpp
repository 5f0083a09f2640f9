/*
 * Plays the turret's death, rewards the kill, and once the animation's length has passed leaves
 * debris and removes the turret. Update calls Exit itself to do the removal, and mDone keeps a
 * later Exit or Update from doing it twice.
 */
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
    EnemyRules::RewardKill(CallBars::kHit);
    PlayUnlessPlaying("Turret_Death", true);
    mTimeInState = 0.0f;
}

void TurretEnemyDie::Update()
{
    if (!mTurret || mDone || mTimeInState <= AnimationDuration())
        return;
    auto* renderable = mOwner ? mOwner->GetComponent<Renderable>() : nullptr;
    const bool flipped = renderable && renderable->GetFlipX();
    if (auto* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr)
    {
        // The position and the flip are read before Exit, which hands the owner to the space for
        // destruction.
        const glm::vec3 at = transform->GetWorldPosition();
        const struct
        {
            const char* name;
            glm::vec3 offset;
        } pieces[] = {{"TurretBase", {0.0f, 0.0f, 0.0f}},
                      {"TurretCenter", {5.0f, 20.0f, 0.0f}},
                      {"TurretHead", {-mTurret->mHeight, 0.0f, 0.0f}},
                      {"TurretLeg", {-mTurret->mWidth, 0.0f, 0.0f}}};
        for (const auto& piece : pieces)
            EnemyRules::SpawnDebris(piece.name, mOwner->GetSpace(), at + piece.offset, flipped);
    }
    Exit();
}

void TurretEnemyDie::Exit()
{
    if (!mTurret || mDone)
        return;
    // Set before anything is destroyed, so that a second Exit returns at once. The pool and the
    // arena entry go first because both still need mOwner, which is destroyed last.
    mDone = true;
    // Destroyed through the space only: the space's own teardown shuts each bullet down once.
    mTurret->DestroyPool();
    mTurret->mArena.RemoveEnemy(mOwner);
    if (mOwner && mOwner->GetSpace())
        mOwner->GetSpace()->DestroyObject(mOwner);
}
