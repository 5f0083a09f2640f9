#include "Game/Enemies/BasicEnemyTicketReset.h"

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Game/Enemies/BasicTicketer.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/Renderable.h"

void BasicEnemyTicketReset::Initialize()
{
    BasicEnemyTicketState::Initialize();
    if (mTicketed && mTicketed->mParticles)
        mTicketed->mParticles->ActiveSystem = false;
}

void BasicEnemyTicketReset::Enter()
{
    if (!mTicketed)
        return;
    if (mTicketed->mRenderable)
    {
        mSavedColor = mTicketed->mRenderable->GetColor();
        mTicketed->mRenderable->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    }
    PlayUnlessPlaying("Basic_Damage", false);
    mTimeInState = 0.0f;
    mKnockbackSpeed = 0.0f;
    if (Health* health = mTicketed->mHealthComponent)
    {
        health->Damage(mTicketed->mHitDamage);
        if (health->mHealth <= 0.0f)
        {
            if (GameObject* own = mOwner)
                if (auto* hitbox = own->GetComponent<Hitbox>())
                    own->RemoveComponent(hitbox);
            EnemyRules::RollPurification(mTicketed, "Die");
            if (BasicTicketer* group = mTicketed->mTicketer)
            {
                if (mTicketed->mHasTicket)
                    group->ReleaseTicket(true);
                else
                    group->RemoveMember(mTicketed);
                mTicketed->mTicketer = nullptr;
            }
            return;
        }
    }
    float target = 0.0f;
    if (mTicketed->mTransform && mTicketed->mKnockbackTime > 0.0f &&
        EnemyRules::KnockbackTarget(mTicketed->Hitter(), mTicketed->mPlayer, mTicketed->mTransform->GetWorldPosition().x,
                                    target))
        mKnockbackSpeed = (target - mTicketed->mTransform->GetWorldPosition().x) / mTicketed->mKnockbackTime;
    if (mTicketed->mParticles)
    {
        mTicketed->mParticles->ActiveSystem = true;
        LoadParticleSystem(mTicketed->mParticles, "./data/Particles/EnemyDamage.json");
    }
}

void BasicEnemyTicketReset::Update()
{
    if (!mTicketed)
        return;
    if (mTimeInState < mTicketed->mKnockbackTime)
    {
        MoveX(mKnockbackSpeed * FrameTime());
        return;
    }
    // Without a Health the enemy cannot be beaten: it fights on.
    if (mTicketed->mHealthComponent && mTicketed->mHealthComponent->mHealth <= 0.0f)
        return;
    BasicTicketer* group = mTicketed->mTicketer;
    if (group && !mTicketed->mHasTicket && group->mActive)
        group->TakeTicket(mTicketed);
    else
        mTicketed->WakeGroup();
    mTicketed->ChangeState("GoToPlayer");
}

void BasicEnemyTicketReset::Exit()
{
    if (!mTicketed)
        return;
    if (mTicketed->mRenderable)
        mTicketed->mRenderable->SetColor(mSavedColor);
    if (mTicketed->mParticles)
        mTicketed->mParticles->ActiveSystem = false;
}
