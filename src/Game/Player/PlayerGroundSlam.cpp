/*
 * Drives the player down from the air and turns the landing into a hit. Update builds up the fall
 * until OnCollisionStarted reports a platform; that sets mLanded, switches on the machine's attack
 * hitbox and starts the dust, and from then on Update counts mSinceImpact and widens the dust. The
 * state ends after the recovery time or once kMaxTime is exceeded; Exit resets the camera and
 * switches off dust and hitbox.
 */
#include "Game/Player/PlayerGroundSlam.h"

#include <algorithm>

#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/ParticleEmitter.h"
#include "Physics/Collider.h"
#include "Physics/CollisionTable.h"

namespace
{
constexpr size_t kSlamDust = 3;
}

void PlayerGroundSlam::SetColliderGroup(const char* groupName)
{
    if (!mMachine || !mMachine->mCollider)
        return;
    const int32_t group = CollisionTable::Instance()->FindGroupId(groupName);
    if (group < 0)
    {
        // The collision files lack the group: the collider keeps the one it has.
        if (!mReportedGroup)
            Console::Instance()->Print("PlayerGroundSlam: no collision group \"%s\"; the collider keeps its group\n",
                                       groupName);
        // Enter does not reset this, so a missing group is printed once in this object's life, not
        // at every slam.
        mReportedGroup = true;
        return;
    }
    mMachine->mCollider->TypeOfObject = group;
}

void PlayerGroundSlam::Enter()
{
    MovementMachine* m = mMachine;
    mTimeInState = 0.0f;
    if (!m)
        return;
    if (m->mCameraMachine)
        m->mCameraMachine->SetLookDown(true);
    mHitPlayed = mLanded = false;
    mSinceImpact = 0.0f;
    m->PlayAnimation("Tavik_Combo_Frames/Tavik_Combo_GroundSlam_Anticipation", true);
    SetColliderGroup("PlayerGroundSlam");
}

void PlayerGroundSlam::Update()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    if (!mLanded)
        // Per frame, not per second.
        m->SetVerticalVelocity(std::clamp(m->VerticalVelocity() - kFallStep, -kMaxFall, 0.0f));
    else
    {
        const float dt = static_cast<float>(FRC::Instance()->GetDeltaTime());
        mSinceImpact += dt;
        if (ParticleEmitter* dust = m->ClusterEmitter(kSlamDust))
            dust->mSettings.Radius += 1000.0f * dt;
    }
    // mSinceImpact stays 0 during the fall, so GroundSlamRecoveryTime has to be above 0; at 0 the
    // slam would end on its first update.
    if (mSinceImpact >= m->GroundSlamRecoveryTime || mTimeInState > kMaxTime)
        m->ChangeState("PlayerIdle");
}

void PlayerGroundSlam::OnCollisionStarted(GameObject* other)
{
    MovementMachine* m = mMachine;
    if (!m || !other)
        return;
    SetColliderGroup("Player");
    if (!other->HasTag("Platform") || mTimeInState <= 0.1f)
        return;
    mLanded = true;
    if (m->mCameraMachine)
        m->mCameraMachine->SetLookDown(false);
    if (m->mAttackHitboxObject)
        m->mAttackHitboxObject->SetEnabled(true);
    // A second platform contact runs this part again; the flag keeps the hit animation from
    // starting over.
    if (!mHitPlayed)
    {
        m->PlayAnimation("Tavik_Combo_Frames/Tavik_Combo_GroundSlam_Hit", false);
        mHitPlayed = true;
    }
    if (m->mAttackHitboxObject)
    {
        if (Hitbox* hitbox = m->mAttackHitbox)
        {
            hitbox->mGroundSlam = true;
            hitbox->KnockbackTime = 0.3f;
            hitbox->Damage = 3.0f;
            hitbox->Knocback = true;
        }
        if (m->mAttackHitboxTransform && mTransform)
        {
            const glm::vec3& p = mTransform->GetWorldPosition();
            m->mAttackHitboxTransform->SetWorldScale({300.0f, 200.0f});
            m->mAttackHitboxTransform->SetWorldPosition({m->mFacingRight ? p.x + 10.0f : p.x, p.y + 100.0f, p.z});
        }
    }
    if (ParticleEmitter* dust = m->ClusterEmitter(kSlamDust))
        if (MovementMachine::LoadEffect(dust, "./data/Particles/GroundSlam.json", true))
        {
            dust->ActiveSystem = true;
            dust->Looping = true;
            dust->mSettings.Radius = 0.0f;
        }
}

void PlayerGroundSlam::Exit()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    // Landing already did this; it is repeated for a slam that ends without an impact.
    if (m->mCameraMachine)
        m->mCameraMachine->SetLookDown(false);
    if (ParticleEmitter* dust = m->ClusterEmitter(kSlamDust))
        dust->ActiveSystem = false;
    if (m->mAttackHitboxObject)
    {
        if (m->mAttackHitbox)
            m->mAttackHitbox->mGroundSlam = false;
        m->mAttackHitboxObject->SetEnabled(false);
    }
}
