/*
 * Carries one hit from damage to recovery. Enter applies the stored damage and then either
 * requests the enemy's end or works out a knock-back speed, which Update spends until the
 * knock-back time is over. Exit undoes the tint and the particles, so a state derived from this
 * one should keep calling it.
 */
#include "Game/Enemies/BasicEnemyReset.h"

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/BasicEnemyCore.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/Renderable.h"

void BasicEnemyReset::Initialize()
{
    BasicEnemyState::Initialize();
    if (mEnemy && mEnemy->mParticles)
        mEnemy->mParticles->ActiveSystem = false;
}

float BasicEnemyReset::KnockbackOffset(float hitterWidth, bool radial, bool playerFacesRight, float enemyX,
                                       float playerX)
{
    // An enemy at exactly the player's x goes left.
    if (radial)
        return enemyX > playerX ? hitterWidth : -hitterWidth;
    // A hitter 80 wide gives 180 when the player faces right and -180 when facing left.
    return playerFacesRight ? hitterWidth + kKnockbackGap : -(hitterWidth + kKnockbackGap);
}

float BasicEnemyReset::KnockbackSpeed(float distance, float seconds)
{
    return seconds > 0.0f ? distance / seconds : 0.0f;
}

void BasicEnemyReset::Enter()
{
    // Cleared first, so an enemy that gets no knock-back doesn't slide at the previous hit's
    // speed.
    mKnockbackSpeed = 0.0f;
    if (mEnemy->mRenderable)
    {
        mSavedColor = mEnemy->mRenderable->GetColor();
        mEnemy->mRenderable->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    }
    mEnemy->PlayUnlessPlaying("Basic_Damage", false);
    mTimeInState = 0.0f;
    if (mEnemy->mHealthComponent && EnemyRules::ApplyDamage(mEnemy->mHealthComponent, mEnemy->mHitDamage))
    {
        // A beaten enemy gives up its own hitbox before its end is requested.
        if (GameObject* owner = mEnemy->GetOwner())
            if (auto* ownHitbox = owner->GetComponent<Hitbox>())
                owner->RemoveComponent(ownHitbox);
        EnemyRules::RequestEnd(*mEnemy, BasicEnemyCore::kDeathState);
        OnBeaten();
        // Beaten, so no knock-back and no damage particles.
        return;
    }
    StartKnockback();
    if (ParticleEmitter* particles = mEnemy->mParticles)
    {
        particles->ActiveSystem = true;
        LoadParticleSystem(particles, kDamageParticles);
    }
}

void BasicEnemyReset::StartKnockback()
{
    GameObject* hitter = mEnemy->mHitter.Get();
    auto* hitterTransform = hitter ? hitter->GetComponent<TransformComponent>() : nullptr;
    // The speed stays 0 and the enemy stands still for the knock-back time.
    if (!hitterTransform || !mEnemy->mPlayerTransform || !mEnemy->mTransform)
        return;
    auto* hitbox = hitter->GetComponent<Hitbox>();
    const bool radial = hitbox && hitbox->mGroundSlam;
    // Along the player's facing: without the player's machine there is no facing to follow.
    MovementMachine* player = EnemyRules::PlayerMachine(mEnemy->mPlayer);
    if (!radial && !player)
        return;
    const float playerX = mEnemy->mPlayerTransform->GetWorldPosition().x;
    const float enemyX = mEnemy->X();
    const float offset = KnockbackOffset(hitterTransform->GetWorldScale().x, radial, player && player->mFacingRight,
                                         enemyX, playerX);
    // The distance runs from the enemy to the end point, not from the player: player at 0, offset
    // 180 and enemy at 60 leave 120, which over 0.2 seconds is a speed of 600.
    mKnockbackSpeed = KnockbackSpeed(playerX + offset - enemyX, mEnemy->mKnockbackTime);
}

void BasicEnemyReset::Update()
{
    if (mTimeInState < mEnemy->mKnockbackTime)
    {
        mEnemy->MoveByKeepingZ(mKnockbackSpeed * FrameTime());
        return;
    }
    // A beaten enemy doesn't recover here; it waits for the requested end to take over.
    if (!EnemyRules::IsBeaten(mEnemy->mHealthComponent))
        OnRecovered();
}

void BasicEnemyReset::OnRecovered()
{
    mEnemy->ChangeState("GoToPlayer");
}

void BasicEnemyReset::Exit()
{
    if (mEnemy->mRenderable)
        mEnemy->mRenderable->SetColor(mSavedColor);
    if (mEnemy->mParticles)
        mEnemy->mParticles->ActiveSystem = false;
}
