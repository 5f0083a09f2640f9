#include "Game/Enemies/ChargerEnemyCharge.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "Audio/SoundEmiter.h"
#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/ChargerEnemyMachine.h"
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
    if (mSpeed < mCharger->mEndVelocity)
        mSpeed += mCharger->mChargeAcceleration;
    if (mHitDone || !own || !player)
        return;
    const glm::vec3 p = player->GetTransform().GetWorldPosition();
    const glm::vec3 o = own->GetTransform().GetWorldPosition();
    const glm::vec3 ps = player->GetTransform().GetWorldScale();
    const glm::vec3 os = own->GetTransform().GetWorldScale();
    if (std::fabs(p.x - o.x) > (os.x + ps.x) / 2.0f || std::fabs(p.y - o.y) > (os.y + ps.y) / 2.0f)
        return;
    GameObject* playerObject = mCharger->mPlayer;
    auto* brain = playerObject ? playerObject->GetComponent<BrainComponent>() : nullptr;
    if (auto* movement = brain ? dynamic_cast<MovementMachine*>(brain->FindMachine("MovementMachine")) : nullptr)
        movement->TakeHit(mOwner);
    mHitDone = true;
}

void ChargerEnemyCharge::OnCollisionStarted(GameObject* other)
{
    if (!mCharger || !other || !(other->HasTag("Wall") || other->HasTag("Platform")))
        return;
    mCharger->ChangeState("ChargerEnemyStunned");
    if (mCharger->mRunSound)
        mCharger->mRunSound->PlayAndSetQueue(false);
}
