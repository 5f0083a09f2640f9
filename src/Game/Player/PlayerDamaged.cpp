/*
 * Runs the player's reaction to a hit. Enter takes the damage and starts the animation, particles,
 * shake and flash; Update pushes the player back for mHitKnockbackTime, then waits for the
 * animation to end. A fatal hit asks for PlayerDie instead, and Exit stops the burst and grants
 * the immunity.
 */
#include "Game/Player/PlayerDamaged.h"

#include "Game/Camera/CameraEffect.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Player/DmgParticleComponent.h"
#include "Game/Player/Health.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/ParticleEmitter.h"

namespace
{
constexpr size_t kDamageBurst = 2;
constexpr float kShakeSeconds = 0.3f;

bool Alive(const MovementMachine& m)
{
    // Without a Health the player cannot die: the reaction just runs its course.
    return !m.mHealthComponent || m.mHealthComponent->mHealth > 0.0f;
}
} // namespace

void PlayerDamaged::Enter()
{
    MovementMachine* m = mMachine;
    mTimeInState = 0.0f;
    if (!m)
        return;
    m->UpdateDamageBlink();
    m->PlayAnimation("Tavik_Damaged", false);
    // mHitDamage must be set before this state is entered. The damage is taken before Alive() is
    // asked, so the fatal hit itself leads to PlayerDie.
    if (m->mHealthComponent)
        m->mHealthComponent->Damage(m->mHitDamage);
    if (!Alive(*m))
        m->ChangeState("PlayerDie");
    if (ParticleEmitter* burst = m->ClusterEmitter(kDamageBurst))
        if (MovementMachine::LoadEffect(burst, "./data/Particles/DamagePart2.json", false))
            burst->ActiveSystem = true;
    if (m->mCameraMachine)
        m->mCameraMachine->AddEffect(CameraEffect(CameraEffect::kStoppableShake, kShakeSeconds));
    if (m->mDamageFlash && !m->mDamageFlash->mContinuous)
        m->mDamageFlash->Trigger(DmgParticleComponent::kHit);
}

void PlayerDamaged::Update()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    m->UpdateDamageBlink();
    if (mTimeInState < m->mHitKnockbackTime)
    {
        // The push goes backwards from where the player faces, whatever side the hit came from:
        // facing right at speed 300 gives -300.
        m->mVelocityX = m->mFacingRight ? -m->mHitKnockbackSpeed : m->mHitKnockbackSpeed;
        m->ApplyVelocity();
        return;
    }
    // A dead player never asks for PlayerIdle here, which would compete with the request for
    // PlayerDie.
    if (Alive(*m) && mTimeInState > m->AnimationLength())
        m->ChangeState("PlayerIdle");
}

void PlayerDamaged::Exit()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    m->StartDamageBlink();
    if (ParticleEmitter* burst = m->ClusterEmitter(kDamageBurst))
        burst->ActiveSystem = false;
    m->mHitImmunity = MovementMachine::kHitImmunityAfterDamage;
    if (m->mDamageFlash)
        m->mDamageFlash->ResetColor();
}
