/*
 * Plays a timed attack whose course is fixed on entry by the level the call meter returns. Level
 * zero runs a short failure loop; a higher level charges, releases one blast of beams and a
 * hitbox, and then waits out its length. Update compares mTimeInState with the thresholds, and two
 * flags keep the loop start and the blast to once per entry. Exit stops the particles, shortens
 * the immunity and resets the hitbox scale.
 */
#include "Game/Player/TheCall.h"

#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/ParticleEmitter.h"

namespace
{
constexpr float kBeamStep = 0.3926875f; // radians per k: a beam every 45 degrees for k = 0, 2, ..., 14
constexpr float kChargeImmunity = 10.0f;
constexpr float kAfterImmunity = 1.0f;

void PlaceHitbox(MovementMachine& m, const TransformComponent* player, float size)
{
    if (!m.mAttackHitboxTransform || !player)
        return;
    m.mAttackHitboxTransform->SetWorldPosition(player->GetWorldPosition());
    m.mAttackHitboxTransform->SetWorldScale({size, size});
}

// The effect faces the player's way: its horizontal speed is mirrored for the left.
void FaceEffect(const MovementMachine& m)
{
    if (m.mParticles && !m.mFacingRight)
        m.mParticles->mSettings.Velocity.x = -m.mParticles->mSettings.Velocity.x;
}
} // namespace

void TheCall::Enter()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    // Without the bars there is no level to spend, so the attack is given up before its set-up.
    if (!m->mCallBars)
    {
        m->ChangeState("PlayerIdle");
        return;
    }
    mLoopStarted = mHitDone = false;
    // Ten is above the attack's full length of 3, and Exit replaces it with 1 on leaving.
    m->mHitImmunity = kChargeImmunity;
    mTimeInState = 0.0f;
    // A failed call keeps this size of 600; a level above zero replaces it with 1200 further down.
    PlaceHitbox(*m, mTransform, 600.0f);
    mLevel = m->mCallBars->ConsumeCall();
    if (mLevel == 0)
    {
        MovementMachine::LoadEffect(m->mParticles, "./data/Particles/CallWrong.json", true);
        m->PlayAnimation("Tavik_Purification/Tavik_Purification_Loop", true);
        return;
    }
    PlaceHitbox(*m, mTransform, 1200.0f);
    m->PlayAnimation("Tavik_Purification/Tavik_Purification_Start", false);
}

void TheCall::Update()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    const float t = mTimeInState;
    if (mLevel == 0)
    {
        if (t > kFailedLength)
            m->ChangeState("PlayerIdle");
        return;
    }
    if (t > kLoopStart && !mLoopStarted)
    {
        m->PlayAnimation("Tavik_Purification/Tavik_The_Call_Loop", true);
        if (MovementMachine::LoadEffect(m->mParticles, "./data/Particles/CallLoad.json", true))
            FaceEffect(*m);
        mLoopStarted = true;
    }
    // One long frame that passes both 0.3 and 1.5 runs both steps in this Update, the loop first.
    if (t > kBlastTime && mLoopStarted && !mHitDone)
        Blast();
    // Grows by 800 per second from the blast on, so about 800 * 1.5 = 1200 by the end of the
    // state.
    if (mHitDone && m->mParticles)
        m->mParticles->mSettings.Radius += 800.0f * static_cast<float>(FRC::Instance()->GetDeltaTime());
    if (t > kLength)
        m->ChangeState("PlayerIdle");
}

void TheCall::Blast()
{
    MovementMachine* m = mMachine;
    m->PlayAnimation("Tavik_Purification/Tavik_The_Call_Hit", false);
    if (MovementMachine::LoadEffect(m->mParticles, "./data/Particles/CallEnd.json", false))
        FaceEffect(*m);
    if (m->mAttackHitboxObject)
        m->mAttackHitboxObject->SetEnabled(true);
    if (Hitbox* hitbox = m->mAttackHitbox)
    {
        hitbox->mNoDamageCut = true;
        // Level 2 gives 6 * 2 = 12.
        hitbox->Damage = kDamagePerLevel * static_cast<float>(mLevel);
        hitbox->Knocback = false;
    }
    if (mTransform)
    {
        // The same eight beam objects every call: made once, never saved.
        const glm::vec3 origin = mTransform->GetWorldPosition() + glm::vec3(0.0f, 0.0f, 10.0f);
        const glm::vec2 size{800.0f, 50.0f};
        // k counts in steps of two to fit kBeamStep, and k / 2 is the beam's index: k = 6 is beam
        // 3 at 6 * 0.3926875 = 2.356 radians, about 135 degrees.
        for (int k = 0; k < 2 * MovementMachine::kCallBeams; k += 2)
        {
            const float angle = static_cast<float>(k) * kBeamStep;
            const int beam = k / 2;
            GameObject* object = m->CallBeam(beam); // made first: its laser is looked up after
            m->FireBeam(object, m->CallBeamLaser(beam), origin, &angle, &size, true);
        }
    }
    mHitDone = true;
}

void TheCall::Exit()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    if (m->mParticles)
        m->mParticles->ActiveSystem = false;
    m->mHitImmunity = kAfterImmunity;
    m->ResetAttackHitboxScale();
}
