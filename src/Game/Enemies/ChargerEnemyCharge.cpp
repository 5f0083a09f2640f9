/*
 * Drives the charge in two phases: a standing wait until the preparation time is up, then a run
 * that speeds up, plays one attack when near the player and deals one hit. The flags reset in
 * Enter make each of these happen once per charge, and a wall or platform ends it by switching to
 * the stunned state.
 */
#include "Game/Enemies/ChargerEnemyCharge.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "Audio/SoundEmiter.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/ChargerEnemyMachine.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Player/MovementMachine.h"
#include "Physics/Collider.h"

void ChargerEnemyCharge::Enter()
{
    Play("Charger_Attack", true);
    if (mCharger)
    {
        mSpeed = mCharger->mStartingVelocity;
        mCharger->mDirection = mCharger->mLookingRight ? 1.0f : -1.0f;
    }
    mHitDone = mRunning = mAttackPlaying = mAttackDone = false;
    mTimeInState = 0.0f;
}

void ChargerEnemyCharge::Update()
{
    if (!mCharger)
        return;
    if (!mRunning)
    {
        if (mTimeInState >= 0.7f)
            Play("Charger_Idle_01", true);
        if (mTimeInState >= mCharger->mPreparationTime)
        {
            mRunning = true;
            Play("Charger_Run", true);
            if (mCharger->mRunSound)
                mCharger->mRunSound->PlayAndSetQueue(true);
        }
        return;
    }
    Collider* own = mCharger->mCollider;
    Collider* player = mCharger->mPlayerCollider;
    if (mCharger->mSkeleton && own && player)
    {
        const float distance =
            glm::length(player->GetTransform().GetWorldPosition() - own->GetTransform().GetWorldPosition());
        // Near means closer than the charger's own collider width. The state's clock is restarted
        // here because the half second of the attack animation is measured with it.
        if (distance < own->GetTransform().GetWorldScale().x && !mAttackPlaying && !mAttackDone)
        {
            Play("Charger_Attack", false);
            mAttackPlaying = true;
            mTimeInState = 0.0f;
        }
    }
    if (mAttackPlaying && mTimeInState > 0.5f)
    {
        Play("Charger_Run", true);
        mAttackPlaying = false;
        mAttackDone = true;
    }
    MoveX(mSpeed * FrameTime() * mCharger->mDirection);
    // The gain is added once per update after moving. From 100 with a gain of 5 and an end of 108,
    // the steps use 100, 105 and then 110, so the last gain may pass the end velocity.
    if (mSpeed < mCharger->mEndVelocity)
        mSpeed += mCharger->mChargeAcceleration;
    if (mHitDone || !EnemyRules::CollidersTouch(own, player))
        return;
    if (MovementMachine* movement = EnemyRules::PlayerMachine(mCharger->mPlayer))
        movement->TakeHit(mOwner);
    mHitDone = true;
}

// Applies during the wait as well as the run.
void ChargerEnemyCharge::OnCollisionStarted(GameObject* other)
{
    if (!mCharger || !other || !(other->HasTag("Wall") || other->HasTag("Platform")))
        return;
    mCharger->ChangeState("ChargerEnemyStunned");
    if (mCharger->mRunSound)
        mCharger->mRunSound->PlayAndSetQueue(false);
}
