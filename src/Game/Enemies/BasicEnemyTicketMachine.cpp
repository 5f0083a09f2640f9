#include "Game/Enemies/BasicEnemyTicketMachine.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Audio/SoundEmiter.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Enemies/BasicEnemyTicketAttack.h"
#include "Game/Enemies/BasicEnemyTicketDie.h"
#include "Game/Enemies/BasicEnemyTicketDoPath.h"
#include "Game/Enemies/BasicEnemyTicketGoToPlayer.h"
#include "Game/Enemies/BasicEnemyTicketIdle.h"
#include "Game/Enemies/BasicEnemyTicketReset.h"
#include "Game/Enemies/BasicEnemyTicketStunned.h"
#include "Game/Enemies/BasicTicketer.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/ShotReceiver.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Physics/RayCast.h"
#include "Physics/RayCaster.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "BasicEnemyTicketMachine";
const glm::vec4 kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
} // namespace

BasicEnemyTicketMachine::BasicEnemyTicketMachine() : StateMachine(kName)
{
    AddState(new BasicEnemyTicketIdle);
    AddState(new BasicEnemyTicketGoToPlayer);
    AddState(new BasicEnemyTicketAttack);
    AddState(new BasicEnemyTicketDoPath);
    AddState(new BasicEnemyTicketDie);
    AddState(new BasicEnemyTicketReset);
    AddState(new BasicEnemyTicketStunned);
    AddState(EnemyRules::NewPurificationState());
    mInitialState = mCurrentState = mStates.front();
}

BasicEnemyTicketMachine::~BasicEnemyTicketMachine()
{
    LeaveGroup();
}

void BasicEnemyTicketMachine::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["mSleepDetectionRange"] = static_cast<double>(mSleepDetectionRange);
    j["mMoveSpeed"] = static_cast<double>(mMoveSpeed);
    j["mChaseSpeed"] = static_cast<double>(mChaseSpeed);
    j["mBackwardsDistance"] = static_cast<double>(mBackwardsDistance);
    j["mShakingDuration"] = static_cast<double>(mShakingDuration);
    j["mJumpAttackSpeed"] = static_cast<double>(mJumpAttackSpeed);
    j["mBackAttackSpeed"] = static_cast<double>(mBackAttackSpeed);
    j["mAttackDistance"] = static_cast<double>(mAttackDistance);
    j["mAttackCooldown"] = static_cast<double>(mAttackCooldown);
    j["mTimeEatingWall"] = static_cast<double>(mTimeEatingWall);
    j["mAttackRange.x"] = static_cast<double>(mAttackRange.x);
    j["mAttackRange.y"] = static_cast<double>(mAttackRange.y);
    j["mStunDuration"] = static_cast<double>(mStunDuration);
    j["mFacingRight"] = mFacingRight;
    j["ArenaMode"] = mArenaMode;
    j["purif_prob"] = mPurificationProb;
}

void BasicEnemyTicketMachine::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadFloat(j, "mSleepDetectionRange", mSleepDetectionRange, kName);
    JsonFields::ReadFloat(j, "mMoveSpeed", mMoveSpeed, kName);
    JsonFields::ReadFloat(j, "mChaseSpeed", mChaseSpeed, kName);
    JsonFields::ReadFloat(j, "mBackwardsDistance", mBackwardsDistance, kName);
    JsonFields::ReadFloat(j, "mShakingDuration", mShakingDuration, kName);
    JsonFields::ReadFloat(j, "mJumpAttackSpeed", mJumpAttackSpeed, kName);
    JsonFields::ReadFloat(j, "mBackAttackSpeed", mBackAttackSpeed, kName);
    JsonFields::ReadFloat(j, "mAttackDistance", mAttackDistance, kName);
    JsonFields::ReadFloat(j, "mAttackCooldown", mAttackCooldown, kName);
    JsonFields::ReadFloat(j, "mTimeEatingWall", mTimeEatingWall, kName);
    JsonFields::ReadFloat(j, "mAttackRange.x", mAttackRange.x, kName);
    JsonFields::ReadFloat(j, "mAttackRange.y", mAttackRange.y, kName);
    JsonFields::ReadFloat(j, "mStunDuration", mStunDuration, kName);
    JsonFields::ReadBool(j, "mFacingRight", mFacingRight, kName);
    JsonFields::ReadBool(j, "ArenaMode", mArenaMode, kName);
    JsonFields::ReadInt(j, "purif_prob", mPurificationProb, kName);
}

StateMachine* BasicEnemyTicketMachine::CloneMachine()
{
    auto* copy = Factory::Instance()->Create<BasicEnemyTicketMachine>();
    copy->name = name;
    copy->mSleepDetectionRange = mSleepDetectionRange;
    copy->mMoveSpeed = mMoveSpeed;
    copy->mChaseSpeed = mChaseSpeed;
    copy->mBackwardsDistance = mBackwardsDistance;
    copy->mShakingDuration = mShakingDuration;
    copy->mJumpAttackSpeed = mJumpAttackSpeed;
    copy->mBackAttackSpeed = mBackAttackSpeed;
    copy->mAttackDistance = mAttackDistance;
    copy->mAttackCooldown = mAttackCooldown;
    copy->mTimeEatingWall = mTimeEatingWall;
    copy->mAttackRange = mAttackRange;
    copy->mStunDuration = mStunDuration;
    copy->mFacingRight = mFacingRight;
    copy->mArenaMode = mArenaMode;
    copy->mPurificationProb = mPurificationProb;
    return copy;
}

void BasicEnemyTicketMachine::Initialize()
{
    GameObject* owner = mOwner;
    if (!owner)
        return;
    mTransform = owner->GetComponent<TransformComponent>();
    mCollider = owner->GetComponent<Collider>();
    Space* first = Scene::Instance()->GetFirstSpace();
    mPlayer = first ? first->FindObjectByName("Player") : nullptr;
    mPlayerTransform = mPlayer ? mPlayer->GetComponent<TransformComponent>() : nullptr;
    mPlayerCollider = mPlayer ? mPlayer->GetComponent<Collider>() : nullptr;
    mSkeleton = owner->GetComponent<SkeletonRenderable>();
    mRenderable = mSkeleton ? static_cast<Renderable*>(mSkeleton) : owner->GetComponent<Renderable>();
    mShotReceiver = owner->GetComponent<ShotReceiver>();
    mHealthComponent = owner->GetComponent<Health>();
    mSound = owner->GetComponent<SoundEmiter>();
    if (auto* rays = owner->GetComponent<RayCaster>())
    {
        mLeftRay = rays->FindRay("LeftRay");
        mRightRay = rays->FindRay("RightRay");
    }
    EnemyRules::SetBasicMixes(mSkeleton);
    if (auto* body = owner->GetComponent<RigidBody>())
        body->gravity.y = -1000.0f;
    mParticles = owner->GetComponent<ParticleEmitter>();
    StateMachine::Initialize();
}

void BasicEnemyTicketMachine::Update()
{
    if (mShotReceiver && mShotReceiver->IsHit())
    {
        mShotReceiver->SetHit(false);
        ChangeState("Stunned");
    }
    StateMachine::Update();
}

void BasicEnemyTicketMachine::OnCollisionStarted(GameObject* other)
{
    if (!other || !mCurrentState)
        return;
    const std::string current = GetCurrentStateName();
    if (other->HasTag("Hitbox") && current != "PurificationState" && current != "Die")
    {
        auto* hitbox = other->GetComponent<Hitbox>();
        if (hitbox && !hitbox->Enemy)
        {
            mHitDamage = hitbox->Damage;
            if (hitbox->Knocback)
            {
                mKnockbackTime = hitbox->KnockbackTime;
                mHitter = other->GetUID();
            }
            ChangeState("Reset");
        }
    }
    if (other->HasTag("Platform") && std::find(mPlatforms.begin(), mPlatforms.end(), other) == mPlatforms.end())
        mPlatforms.push_back(other);
    if (mCurrentState)
        mCurrentState->OnCollisionStarted(other);
}

GameObject* BasicEnemyTicketMachine::Hitter() const
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    return space && mHitter != 0xFFFFFFFFu ? space->FindObjectById(mHitter) : nullptr;
}

void BasicEnemyTicketMachine::TurnAround()
{
    mFacingRight = !mFacingRight;
    if (mRenderable)
        mRenderable->SetFlipX(mFacingRight);
    mAttackRange.x = -mAttackRange.x;
}

bool BasicEnemyTicketMachine::IsAtLedge()
{
    if (!mLeftRay || !mRightRay)
        return false;
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    mPlatforms.erase(std::remove_if(mPlatforms.begin(), mPlatforms.end(),
                                    [space](GameObject* object) { return !EnemyRules::IsLive(space, object); }),
                     mPlatforms.end());
    const bool left = RayCastClosest(mLeftRay, nullptr, nullptr, mPlatforms) != -1.0f;
    const bool right = RayCastClosest(mRightRay, nullptr, nullptr, mPlatforms) != -1.0f;
    return left != right;
}

bool BasicEnemyTicketMachine::IsBlockedByGroupMember() const
{
    if (!mTicketer || !mTransform || !mCollider)
        return false;
    const float x = mTransform->GetWorldPosition().x;
    const float reach = std::trunc(mCollider->GetTransform().GetWorldScale().x);
    for (BasicEnemyTicketMachine* member : mTicketer->mMembers)
    {
        if (member == this || !member->mTransform)
            continue;
        const float dx = member->mTransform->GetWorldPosition().x - x;
        const bool ahead = mFacingRight ? dx >= 0.0f : dx <= 0.0f;
        if (ahead && std::fabs(dx) < reach)
            return true;
    }
    return false;
}

void BasicEnemyTicketMachine::LeaveGroup()
{
    BasicTicketer* ticketer = mTicketer;
    mTicketer = nullptr;
    if (ticketer)
        ticketer->RemoveMember(this);
    mHasTicket = false;
}

void BasicEnemyTicketMachine::WakeGroup()
{
    if (mTicketer)
        mTicketer->Activate(this);
    else
        ChangeState("GoToPlayer");
}

void BasicEnemyTicketMachine::Shutdown()
{
    LeaveGroup();
    DeleteStates();
}

bool BasicEnemyTicketMachine::Edit()
{
    if (ImGui::Begin(name.c_str()))
    {
        ImGui::DragFloat("mSleepDetectionRange", &mSleepDetectionRange, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("MoveSpeed", &mMoveSpeed, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("ChaseSpeed", &mChaseSpeed, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("mBackwardsDistance", &mBackwardsDistance, 1.0f, 0.0f, 0.0f, "%.3f");
        mBackwardsDistance = std::max(mBackwardsDistance, 0.0f);
        ImGui::DragFloat("mShakingDuration", &mShakingDuration, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("JumpAttackSpeed", &mJumpAttackSpeed, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("BackAttackSpeed", &mBackAttackSpeed, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("mAttackDistance", &mAttackDistance, 1.0f, 0.0f, 0.0f, "%.3f");
        mAttackDistance = std::max(mAttackDistance, 0.0f);
        ImGui::DragFloat("mAttackCooldown", &mAttackCooldown, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("mTimeEatingWall", &mTimeEatingWall, 1.0f, 0.0f, 0.0f, "%.3f");
        glm::vec2 range(std::fabs(mAttackRange.x), std::fabs(mAttackRange.y));
        ImGui::DragFloat("mAttackRange.x", &range.x, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("mAttackRange.y", &range.y, 1.0f, 0.0f, 0.0f, "%.3f");
        range = glm::max(range, glm::vec2(0.0f));
        mAttackRange = {mFacingRight ? range.x : -range.x, range.y};
        ImGui::DragFloat("mStunDuration", &mStunDuration, 1.0f, 0.0f, 0.0f, "%.3f");
        if (mRenderable)
            mFacingRight = mRenderable->GetFlipX();
        if (ImGui::Checkbox("FacingRight", &mFacingRight))
        {
            if (mRenderable)
                mRenderable->SetFlipX(mFacingRight);
            mAttackRange.x = mFacingRight ? std::fabs(mAttackRange.x) : -std::fabs(mAttackRange.x);
        }
        ImGui::Checkbox("ArenaMode", &mArenaMode);
        ImGui::DragInt("Purification probability", &mPurificationProb, 1.0f, 0, 0, "%d");
        Space* space = mOwner ? mOwner->GetSpace() : nullptr;
        if (space && mCollider)
        {
            const glm::vec3 c = mCollider->GetTransform().GetWorldPosition();
            space->DrawDebugBox(glm::vec3(c.x + mAttackRange.x / 2.0f, c.y, c.z),
                                static_cast<int32_t>(std::fabs(mAttackRange.x)), static_cast<int32_t>(mAttackRange.y),
                                kYellow);
            space->DrawDebugCircle(c, mSleepDetectionRange, kRed);
        }
    }
    ImGui::End();
    return false;
}
