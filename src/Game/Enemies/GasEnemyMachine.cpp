/*
 * Holds the gas toad's states with the parts, timers and pools they share, and decides each frame
 * whether the states may run. Initialize caches the owner's components, then fills the pools with
 * disabled objects that the states place and switch on. Update keeps the attack timer going even
 * for a toad frozen without a ticket. Contacts come in separately: a counted hit deals damage and
 * asks for death or the reset, and other contacts go on to the current state.
 */
#include "Game/Enemies/GasEnemyMachine.h"

#include <algorithm>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/BrainComponent.h"
#include "Engine/Console.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Enemies/GasEnemyAttack.h"
#include "Game/Enemies/GasEnemyDamage.h"
#include "Game/Enemies/GasEnemyDie.h"
#include "Game/Enemies/GasEnemyIdle.h"
#include "Game/Enemies/GasEnemyJump.h"
#include "Game/Enemies/GasEnemyReset.h"
#include "Game/Enemies/GasEnemyRunFromPlayer.h"
#include "Game/Enemies/GasTicketer.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/PurificationState.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/RigidBody.h"
#include "Platform/Random.h"
#include "Platform/Spine/Animation.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Audio/SoundEmiter.h"

namespace
{
constexpr float kMix = 0.25f;
// Each pair is an animation to leave and the one to enter; all share the same mix time.
constexpr const char* kMixes[][2] = {
    {"Gas_Idle", "Gas_Jump/Gas_Jump_Anticip"},      {"Gas_Jump/Gas_Jump_Recup", "Gas_Idle"},
    {"Gas_Idle", "Gas_Death"},                      {"Gas_Idle", "Gas_Damage"},
    {"Gas_Attack", "Gas_Damage"},                   {"Gas_Jump/Gas_Jump_Anticip", "Gas_Damage"},
    {"Gas_Jump/Gas_Jump_Up", "Gas_Damage"},         {"Gas_Jump/Gas_Jump_Down", "Gas_Damage"},
    {"Gas_Jump/Gas_Jump_Recup", "Gas_Damage"},
};
} // namespace

GasEnemyMachine::GasEnemyMachine() : StateMachine(kName)
{
    AddState(new GasEnemyIdle());
    AddState(new GasEnemyRunFromPlayer());
    AddState(new GasEnemyAttack());
    AddState(new GasEnemyJump());
    AddState(new GasEnemyDie());
    AddState(new GasEnemyReset());
    AddState(new GasEnemyDamage());
    AddState(new PurificationState());
    // The front state becomes the starting one, so the idle state has to be added first.
    mInitialState = mCurrentState = mNextState = mStates.front();
}

GasEnemyMachine::~GasEnemyMachine()
{
    GasEnemyMachine::Shutdown();
}

GasEnemyMachine* GasEnemyMachine::Of(const GameObject* toad)
{
    auto* brain = toad ? toad->GetComponent<BrainComponent>() : nullptr;
    // A machine found under the name but of another type also gives null.
    return brain ? dynamic_cast<GasEnemyMachine*>(brain->FindMachine(kName)) : nullptr;
}

float GasEnemyMachine::DrawAttackTime()
{
    // The factor spreads draws of 0 to 32767 over 7 s: 16384 gives about 4.5 s.
    return static_cast<float>(Random::Next()) * 0.00021362957f + 1.0f;
}

void GasEnemyMachine::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["mMinJumpVelocity"] = static_cast<double>(mMinJumpVelocity);
    j["mMaxJumpVelocity"] = static_cast<double>(mMaxJumpVelocity);
    mJumpTimer.ToJson(j["mJumpTimer"]);
}

void GasEnemyMachine::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadFloat(j, "mMinJumpVelocity", mMinJumpVelocity, kName);
    JsonFields::ReadFloat(j, "mMaxJumpVelocity", mMaxJumpVelocity, kName);
    JsonFields::ReadTimer(j, "mJumpTimer", mJumpTimer, kName);
}

StateMachine* GasEnemyMachine::CloneMachine()
{
    // Only the tuning values are carried over; component links, pools and ticketer stay unset
    // until the copy gets its own.
    auto* copy = Factory::Instance()->Create<GasEnemyMachine>();
    copy->mMinJumpVelocity = mMinJumpVelocity;
    copy->mMaxJumpVelocity = mMaxJumpVelocity;
    copy->mJumpTimer = mJumpTimer;
    return copy;
}

void GasEnemyMachine::Initialize()
{
    if (mOwner)
    {
        // A component the owner lacks leaves a null here, which is why the helpers and states test
        // before use.
        mTransform = mOwner->GetComponent<TransformComponent>();
        mHealth = mOwner->GetComponent<Health>();
        mRigidBody = mOwner->GetComponent<RigidBody>();
        mSkeleton = mOwner->GetComponent<SkeletonRenderable>();
        mSound = mOwner->GetComponent<SoundEmiter>();
    }
    if (mSkeleton)
        for (const auto& mix : kMixes)
            mSkeleton->SetMix(mix[0], mix[1], kMix);
    mPlayer = EnemyRules::FindPlayer();
    mPlayerTransform = mPlayer ? mPlayer->GetComponent<TransformComponent>() : nullptr;
    // Has to follow the transform lookup, since the pools spawn at GetPosition, which gives the
    // origin without a transform.
    MakePools();
    mCloudTimer.SetMaximumTime(0.3f);
    // Drawn at random, so toads that start together do not all puff together.
    mAttackTimer.SetMaximumTime(DrawAttackTime());
    mBlinkLength.SetMaximumTime(1.5f);
    mBlinkInterval.SetMaximumTime(0.75f);
    StateMachine::Initialize();
}

void GasEnemyMachine::MakePools()
{
    // A second start of play makes the pools anew.
    DestroyPools();
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (!space)
        return;
    const glm::vec3 position = GetPosition();
    auto spawn = [space, &position](const char* archetype) {
        GameObject* object = InstantiateArchetype(archetype, space, position);
        // A failed spawn leaves a null in its slot, so users of the pools must check each entry.
        if (object)
            object->SetEnabled(false);
        return object;
    };
    mGasClouds.assign(kCloudCount, nullptr);
    for (GameObject*& cloud : mGasClouds)
        cloud = spawn("GasCloudHitbox");
    for (GameObject*& explosion : mExplosions)
        explosion = spawn("GasExplosion");
    mNextCloud = 0;
}

void GasEnemyMachine::Update()
{
    // Runs before the ticket test, so a waiting toad's attack can already be due when its ticket
    // arrives.
    mAttackTimer.Update();
    if (mBlinking)
        UpdateBlink();
    const std::string current = GetCurrentStateName();
    // Death and the reset run without a ticket, otherwise a toad hit while waiting would hang
    // there. A toad with no ticketer is never frozen.
    if (!mTicket && current != "GasEnemyDie" && current != "GasEnemyReset" && mTicketer)
        return;
    StateMachine::Update();
}

void GasEnemyMachine::UpdateBlink()
{
    mBlinkLength.Update();
    mBlinkInterval.Update();
    if (mBlinkInterval.IsFinished())
    {
        mBlinkInterval.Reset();
        // Each toggle halves the next wait, so the blink speeds up: from 0.75 s, toggles fall near
        // 0.75, 1.125 and 1.3125 s of the 1.5 s length.
        mBlinkInterval.SetMaximumTime(mBlinkInterval.GetMaximumTime() * 0.5f);
        if (mSkeleton)
            mSkeleton->SetVisible(!mSkeleton->IsVisible());
    }
    if (mBlinkLength.IsFinished())
    {
        mBlinking = false;
        // The last toggle may have left the skeleton hidden, so it is shown whatever its state.
        if (mSkeleton)
            mSkeleton->SetVisible(true);
        mBlinkLength.Reset();
        mBlinkInterval.Reset();
        // Undoes the halving, so the next blink starts slow again.
        mBlinkInterval.SetMaximumTime(mBlinkStartInterval);
    }
}

void GasEnemyMachine::OnCollisionStarted(GameObject* other)
{
    const std::string current = GetCurrentStateName();
    if (!other || current == "PurificationState" || current == "GasEnemyDie" || current == "GasEnemyDamage")
        return;
    if (Hitbox* hitbox = EnemyRules::CountedHit(*this, other, "GasEnemyDie", {"GasEnemyDamage"}))
        {
            EnemyRules::CutFirstContact(*hitbox);
            // Told before the damage is applied, because a deadly hit drops the ticketer link just
            // below.
            if (mTicketer)
                mTicketer->OnEnemyHit(this);
            EnemyRules::BurstDamageParticles(mOwner, kDamageParticles);
            if (EnemyRules::ApplyDamage(mHealth, hitbox->Damage))
            {
                // Leaving at once takes a dying toad out of the queue and, with the link gone,
                // lifts the ticket freeze.
                LeaveTicketer();
                ChangeState("GasEnemyDie");
                return;
            }
            if (hitbox->Knocback)
            {
                // The time and the hitter are stored before the change, ready for the reset state.
                // A hit that does not kill still falls through to the platform check and the
                // current state.
                mKnockbackTime = hitbox->KnockbackTime;
                mHitter.Set(other);
                ChangeState("GasEnemyReset");
            }
        }
    if (other->HasTag("Platform"))
        NotePlatform(other);
    if (mCurrentState)
        mCurrentState->OnCollisionStarted(other);
}

void GasEnemyMachine::NotePlatform(GameObject* platform)
{
    for (const ObjectLink& touched : mPlatforms)
        if (touched.Raw() == platform && touched.Get())
            return;
    mPlatforms.emplace_back(platform);
}

std::vector<GameObject*> GasEnemyMachine::LivePlatforms() const
{
    std::vector<GameObject*> live;
    for (const ObjectLink& touched : mPlatforms)
        if (GameObject* platform = touched.Get())
            live.push_back(platform);
    return live;
}

GameObject* GasEnemyMachine::Hitter() const
{
    return mHitter.Get();
}

void GasEnemyMachine::LeaveTicketer()
{
    if (!mTicketer)
        return;
    // Both removals need the link, so it is cleared last; a second call then returns early.
    mTicketer->RemoveEnemy(mOwner);
    mTicketer->RemoveFromQueue(this);
    mTicketer = nullptr;
}

void GasEnemyMachine::Shutdown()
{
    LeaveTicketer();
    // Done while the owner is still at hand, since the pooled objects are destroyed through its
    // space.
    DestroyPools();
    StateMachine::Shutdown();
}

void GasEnemyMachine::DestroyPools()
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    // Taken by reference, so the helper gets the slot itself and not a copy of the pointer.
    for (GameObject*& cloud : mGasClouds)
        DestroyHeldObject(space, cloud);
    mGasClouds.clear();
    for (GameObject*& explosion : mExplosions)
        DestroyHeldObject(space, explosion);
}

bool GasEnemyMachine::Edit()
{
    ImGui::DragFloat("Min Jump Velocity", &mMinJumpVelocity, 1.0f);
    ImGui::DragFloat("Max Jump Velocity", &mMaxJumpVelocity, 1.0f);
    mJumpTimer.EditMaximumTime("Jump Timer");
    return false;
}

void GasEnemyMachine::Face(bool right)
{
    // Kept even without a skeleton, because the attack reads this flag to place its puff.
    mFacingRight = right;
    if (mSkeleton)
        mSkeleton->mFlipX = right;
}

glm::vec3 GasEnemyMachine::GetPosition() const
{
    return mTransform ? mTransform->GetWorldPosition() : glm::vec3(0.0f);
}

float GasEnemyMachine::CurrentAnimationLength() const
{
    spine::Animation* animation = mSkeleton ? mSkeleton->GetCurrentAnimation() : nullptr;
    // The 0 lets the attack and death states finish almost at once instead of waiting for an
    // animation that is not there.
    return animation ? animation->getDuration() : 0.0f;
}

void GasEnemyMachine::PlayOnce(const char* animation)
{
    if (mSkeleton)
        mSkeleton->SetAnimation(animation, false);
}

void GasEnemyMachine::PlayLooped(const char* animation)
{
    if (mSkeleton)
        mSkeleton->SetAnimation(animation, true);
}
