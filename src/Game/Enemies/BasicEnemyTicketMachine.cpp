/*
 * Runs an enemy that sleeps at its spawn point, wakes with its group and shares the group's attack
 * ticket. The states ask this machine for the sleep test, for whether another member stands in the
 * way and for waking; the machine passes waking on to the ticketer or, when alone, starts the
 * chase itself. Membership is held on both sides, here as mTicketer and there in mMembers, so
 * leaving has to go through LeaveGroup. The sign of mAttackRange.x follows the facing.
 */
#include "Game/Enemies/BasicEnemyTicketMachine.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Game/Camera/JsonFields.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Enemies/BasicEnemyTicketAttack.h"
#include "Game/Enemies/BasicEnemyTicketDie.h"
#include "Game/Enemies/BasicEnemyTicketDoPath.h"
#include "Game/Enemies/BasicEnemyTicketGoToPlayer.h"
#include "Game/Enemies/BasicEnemyTicketIdle.h"
#include "Game/Enemies/BasicEnemyTicketReset.h"
#include "Game/Enemies/BasicEnemyStunned.h"
#include "Game/Enemies/BasicTicketer.h"
#include "Engine/Settings.h"
#include "Game/Player/PurificationState.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "BasicEnemyTicketMachine";
const glm::vec4 kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
} // namespace

BasicEnemyTicketMachine::BasicEnemyTicketMachine() : BasicEnemyCore(kName)
{
    // Has to stay first, because the front of the list becomes the start state and the enemy
    // begins asleep.
    AddState(new BasicEnemyTicketIdle);
    AddState(new BasicEnemyTicketGoToPlayer);
    AddState(new BasicEnemyTicketAttack);
    AddState(new BasicEnemyTicketDoPath);
    AddState(new BasicEnemyTicketDie);
    AddState(new BasicEnemyTicketReset);
    AddState(new BasicEnemyStunned);
    AddState(new PurificationState);
    mInitialState = mCurrentState = mStates.front();
}

BasicEnemyTicketMachine::~BasicEnemyTicketMachine()
{
    // Takes this machine out of the group's member list, which would otherwise keep a dangling
    // pointer. After Shutdown it finds no group and does nothing more.
    LeaveGroup();
}

void BasicEnemyTicketMachine::ToJson(nlohmann::json& j) const
{
    // The values are listed by hand, so a new one needs a line here, in FromJson, in CloneMachine
    // and, to be tunable, in Edit.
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
    // Written with its sign, which has to agree with mFacingRight below.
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
    // Only the name and the tuning are copied. The group, the ticket and the spawn position are
    // not, so a clone belongs to no group until it is added to one.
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
    // Before the base call, so the states find the machine's parts when they are set up.
    CachePartsAndMixes();
    StateMachine::Initialize();
}

void BasicEnemyTicketMachine::Update()
{
    // Before the tick, so the current state already sees what the shot changed.
    HandleShot();
    StateMachine::Update();
}

void BasicEnemyTicketMachine::OnCollisionStarted(GameObject* other)
{
    // The flag is where this differs from BasicEnemyMachine, which passes true.
    HandleContact(other, false);
}

bool BasicEnemyTicketMachine::PlayerWithinSleepRange() const
{
    // Without either collider the player counts as out of range, so the group sleeps on.
    if (!mPlayerCollider || !mCollider)
        return false;
    const glm::vec2 d = EnemyRules::Centre(*mPlayerCollider) - EnemyRules::Centre(*mCollider);
    // Measured between the centres and strictly less: 300 across and 400 up is 500, which a range
    // of 500 doesn't include.
    return std::sqrt(d.x * d.x + d.y * d.y) < mSleepDetectionRange;
}

void BasicEnemyTicketMachine::DrawSleepRange(bool forced) const
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    // The states call this while running and leave forced off, so the circle then depends on the
    // debug setting.
    if (space && mCollider && (forced || Settings::Instance()->mDebugDraw))
        space->DrawDebugCircle(mCollider->GetTransform().GetWorldPosition(), mSleepDetectionRange, kRed);
}

void BasicEnemyTicketMachine::DrawAttackBox(bool forced) const
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (!space || !mCollider || !(forced || Settings::Instance()->mDebugDraw))
        return;
    const glm::vec3 c = mCollider->GetTransform().GetWorldPosition();
    // The middle lies half a range to the front: x 500 with range -120 gives 440 and a width of
    // 120, so the box covers 380 to 500.
    space->DrawDebugBox(glm::vec3(c.x + mAttackRange.x / 2.0f, c.y, c.z), static_cast<int32_t>(std::fabs(mAttackRange.x)),
                        static_cast<int32_t>(mAttackRange.y), kYellow);
}

bool BasicEnemyTicketMachine::IsBlockedByGroupMember() const
{
    // Alone, or without its parts, nothing blocks the way.
    if (!mTicketer || !mTransform || !mCollider)
        return false;
    const float x = mTransform->GetWorldPosition().x;
    // One collider width, cut to whole units: 99.7 counts as 99.
    const float reach = std::trunc(mCollider->GetTransform().GetWorldScale().x);
    for (BasicEnemyTicketMachine* member : mTicketer->mMembers)
    {
        // The list contains this machine as well, which would otherwise block itself at distance
        // 0.
        if (member == this || !member->mTransform)
            continue;
        const float dx = member->mTransform->GetWorldPosition().x - x;
        // Only members in front count, so the one behind waits while the leader walks on. One at
        // the same x counts as in front for either facing. Facing right at 200 with a reach of
        // 100, a member at 280 blocks, while those at 300 and 150 don't.
        const bool ahead = mFacingRight ? dx >= 0.0f : dx <= 0.0f;
        if (ahead && std::fabs(dx) < reach)
            return true;
    }
    return false;
}

void BasicEnemyTicketMachine::LeaveGroup()
{
    // The pointer is cleared before the group is told, so a call back into LeaveGroup during the
    // removal finds no group and ends.
    BasicTicketer* ticketer = mTicketer;
    mTicketer = nullptr;
    if (ticketer)
        ticketer->RemoveMember(this);
    // Cleared last, so the flag still shows a held ticket while RemoveMember runs.
    mHasTicket = false;
}

void BasicEnemyTicketMachine::WakeGroup()
{
    // In a group the ticketer decides what waking does; this machine is passed so it knows who
    // noticed the player.
    if (mTicketer)
        mTicketer->Activate(this);
    else
        ChangeState("GoToPlayer");
}

void BasicEnemyTicketMachine::Shutdown()
{
    // The group lets go of this member while its states still exist.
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
        // ImGui gets equal limits, meaning none, so negative values are cut off here.
        mBackwardsDistance = std::max(mBackwardsDistance, 0.0f);
        ImGui::DragFloat("mShakingDuration", &mShakingDuration, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("JumpAttackSpeed", &mJumpAttackSpeed, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("BackAttackSpeed", &mBackAttackSpeed, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("mAttackDistance", &mAttackDistance, 1.0f, 0.0f, 0.0f, "%.3f");
        mAttackDistance = std::max(mAttackDistance, 0.0f);
        ImGui::DragFloat("mAttackCooldown", &mAttackCooldown, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("mTimeEatingWall", &mTimeEatingWall, 1.0f, 0.0f, 0.0f, "%.3f");
        // Edited as sizes and signed again below: -120 is shown as 120, and facing left it is
        // stored as -120.
        glm::vec2 range(std::fabs(mAttackRange.x), std::fabs(mAttackRange.y));
        ImGui::DragFloat("mAttackRange.x", &range.x, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("mAttackRange.y", &range.y, 1.0f, 0.0f, 0.0f, "%.3f");
        range = glm::max(range, glm::vec2(0.0f));
        mAttackRange = {mFacingRight ? range.x : -range.x, range.y};
        ImGui::DragFloat("mStunDuration", &mStunDuration, 1.0f, 0.0f, 0.0f, "%.3f");
        // Taken from the renderable, so the checkbox starts from the facing on screen.
        if (mRenderable)
            mFacingRight = mRenderable->GetFlipX();
        if (ImGui::Checkbox("FacingRight", &mFacingRight))
        {
            if (mRenderable)
                mRenderable->SetFlipX(mFacingRight);
            // The range above was signed with the facing from before the click, so it is signed
            // again at once to keep the attack box in front.
            mAttackRange.x = mFacingRight ? std::fabs(mAttackRange.x) : -std::fabs(mAttackRange.x);
        }
        ImGui::Checkbox("ArenaMode", &mArenaMode);
        ImGui::DragInt("Purification probability", &mPurificationProb, 1.0f, 0, 0, "%d");
        // Forced, so both shapes show while the window is open even with debug drawing off.
        DrawAttackBox(true);
        DrawSleepRange(true);
    }
    // Called whether or not Begin returned true, as ImGui requires.
    ImGui::End();
    return false;
}
