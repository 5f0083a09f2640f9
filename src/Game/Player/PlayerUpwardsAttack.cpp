/*
 * Places the player's attack hitbox overhead for 0.7 s and plays the strike animation. Enter
 * switches on both the hitbox object and its component, and Exit switches them off again, so no
 * damage is dealt after the state ends.
 */
#include "Game/Player/PlayerUpwardsAttack.h"

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"

void PlayerUpwardsAttack::Enter()
{
    MovementMachine* m = mMachine;
    mTimeInState = 0.0f;
    if (!m)
        return;
    if (m->mAttackHitboxObject)
        m->mAttackHitboxObject->SetEnabled(true);
    if (Hitbox* hitbox = m->mAttackHitbox)
    {
        hitbox->SetEnabled(true);
        // The hitbox belongs to the machine, so each attack value is set here instead of relying
        // on what was left in it.
        hitbox->Damage = 2.0f;
        hitbox->Knocback = true;
        hitbox->KnockbackSpeed = 100.0f;
        hitbox->KnockbackTime = 0.3f;
        hitbox->mGroundSlam = false;
    }
    if (m->mAttackHitboxTransform && mTransform)
    {
        m->mAttackHitboxTransform->SetWorldPosition(mTransform->GetWorldPosition() + glm::vec3(0.0f, 150.0f, 0.0f));
        m->mAttackHitboxTransform->SetWorldScale({30.0f, 150.0f});
    }
    // In the air the strike replaces the current vertical speed, so a fall turns into a rise.
    if (m->mAirborne)
        m->SetVerticalVelocity(300.0f);
    m->PlayAnimation("Tavik_Combo_Frames/Tavik_Combo_Heavy_Jump", false);
}

void PlayerUpwardsAttack::Update()
{
    if (mMachine && mTimeInState > kLength)
        mMachine->ChangeState("PlayerIdle");
}

void PlayerUpwardsAttack::Exit()
{
    if (!mMachine)
        return;
    mMachine->DisableAttackHitbox();
    if (mMachine->mAttackHitbox)
        mMachine->mAttackHitbox->SetEnabled(false);
}
