/*
 * Holds what the charger's states share: its tuning values, component pointers, ticket link and
 * line of sight to the player. Initialize gathers the components and nearby obstacles before
 * entering the first state; after that Update ticks the current state and OnCollisionStarted
 * handles damage before passing the contact on. States call back for CanSeePlayer and
 * SetLookingRight. On death the states are deleted only once the tick has returned, and every way
 * out goes through LeaveGroup so the ticketer keeps no pointer to a dead member.
 */
#include "Game/Enemies/ChargerEnemyMachine.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Audio/SoundEmiter.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Enemies/ChargerEnemyCharge.h"
#include "Game/Enemies/ChargerEnemyDie.h"
#include "Game/Enemies/ChargerEnemyIdle.h"
#include "Game/Enemies/ChargerEnemyStunned.h"
#include "Game/Enemies/ChargerTicketer.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Enemies/ObstacleBox.h"
#include "Game/Player/PurificationState.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Physics/Ray.h"
#include "Physics/RayCast.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "ChargerEnemyMachine";
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// The charger's mixes, all 0.5 s.
const char* const kMixes[][2] = {
    {"Charger_Run", "Charger_Attack"},     {"Charger_Attack", "Charger_Run"},     {"Charger_Idle_01", "Charger_Attack"},
    {"Charger_Attack", "Charger_Idle_01"}, {"Charger_Idle_01", "Charger_Walk"},   {"Charger_Walk", "Charger_Idle_01"},
    {"Charger_Idle_02", "Charger_Walk"},   {"Charger_Walk", "Charger_Idle_02"},   {"Charger_Idle_01", "Charger_Run"},
    {"Charger_Run", "Charger_Idle_01"},    {"Charger_Idle_02", "Charger_Run"},    {"Charger_Run", "Charger_Idle_02"},
    {"Charger_Idle_02", "Charger_Idle_01"}, {"Charger_Run", "Charger_Damage_02"}, {"Charger_Attack", "Charger_Damage_02"}};

// A linear search, which also keeps the objects in the order they were found.
void AddOnce(std::vector<GameObject*>& list, GameObject* object)
{
    if (std::find(list.begin(), list.end(), object) == list.end())
        list.push_back(object);
}
} // namespace

ChargerEnemyMachine::ChargerEnemyMachine() : StateMachine(kName)
{
    AddState(new ChargerEnemyIdle);
    AddState(new ChargerEnemyCharge);
    AddState(new ChargerEnemyStunned);
    AddState(new ChargerEnemyDie);
    AddState(new PurificationState);
    // The machine starts in whichever state stands first in mStates, so the order of the AddState
    // calls matters.
    mInitialState = mCurrentState = mStates.front();
}

// Covers a machine destroyed without Shutdown; after a Shutdown the link is already null and this
// does nothing.
ChargerEnemyMachine::~ChargerEnemyMachine()
{
    LeaveGroup();
}

// The view range is stored as two flat keys with a dot in their names, not as a nested object. A
// new tuning value has to be added here, in FromJson, in CloneMachine and in Edit to be saved,
// loaded, copied and editable.
void ChargerEnemyMachine::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["mWanderingDistance"] = static_cast<double>(mWanderingDistance);
    j["mWanderingVelocity"] = static_cast<double>(mWanderingVelocity);
    j["mWaitingTime"] = static_cast<double>(mWaitingTime);
    j["mViewRange.x"] = static_cast<double>(mViewRange.x);
    j["mViewRange.y"] = static_cast<double>(mViewRange.y);
    j["mChargeAcceleration"] = static_cast<double>(mChargeAcceleration);
    j["mStartingVelocity"] = static_cast<double>(mStartingVelocity);
    j["mPreparationTime"] = static_cast<double>(mPreparationTime);
    j["mEndVelocity"] = static_cast<double>(mEndVelocity);
    j["mBackwardsDistance"] = static_cast<double>(mBackwardsDistance);
    j["mTimeStunned"] = static_cast<double>(mTimeStunned);
    j["mShakeFactor"] = static_cast<double>(mShakeFactor);
    j["mLookingRight"] = mLookingRight;
    j["purif_prob"] = purif_prob;
}

void ChargerEnemyMachine::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadFloat(j, "mWanderingDistance", mWanderingDistance, kName);
    JsonFields::ReadFloat(j, "mWanderingVelocity", mWanderingVelocity, kName);
    JsonFields::ReadFloat(j, "mWaitingTime", mWaitingTime, kName);
    JsonFields::ReadFloat(j, "mViewRange.x", mViewRange.x, kName);
    JsonFields::ReadFloat(j, "mViewRange.y", mViewRange.y, kName);
    JsonFields::ReadFloat(j, "mChargeAcceleration", mChargeAcceleration, kName);
    JsonFields::ReadFloat(j, "mStartingVelocity", mStartingVelocity, kName);
    JsonFields::ReadFloat(j, "mPreparationTime", mPreparationTime, kName);
    JsonFields::ReadFloat(j, "mEndVelocity", mEndVelocity, kName);
    JsonFields::ReadFloat(j, "mBackwardsDistance", mBackwardsDistance, kName);
    JsonFields::ReadFloat(j, "mTimeStunned", mTimeStunned, kName);
    JsonFields::ReadFloat(j, "mShakeFactor", mShakeFactor, kName);
    JsonFields::ReadBool(j, "mLookingRight", mLookingRight, kName);
    JsonFields::ReadInt(j, "purif_prob", purif_prob, kName);
}

// Copies the name and tuning values only. Component pointers, obstacle lists, the ticketer link
// and timers belong to one enemy, and the clone finds its own components in Initialize.
StateMachine* ChargerEnemyMachine::CloneMachine()
{
    auto* copy = Factory::Instance()->Create<ChargerEnemyMachine>();
    copy->name = name;
    copy->mWanderingDistance = mWanderingDistance;
    copy->mWanderingVelocity = mWanderingVelocity;
    copy->mWaitingTime = mWaitingTime;
    copy->mViewRange = mViewRange;
    copy->mChargeAcceleration = mChargeAcceleration;
    copy->mStartingVelocity = mStartingVelocity;
    copy->mPreparationTime = mPreparationTime;
    copy->mEndVelocity = mEndVelocity;
    copy->mBackwardsDistance = mBackwardsDistance;
    copy->mTimeStunned = mTimeStunned;
    copy->mShakeFactor = mShakeFactor;
    copy->mLookingRight = mLookingRight;
    copy->purif_prob = purif_prob;
    return copy;
}

void ChargerEnemyMachine::Initialize()
{
    GameObject* owner = mOwner;
    // With no owner there are no components to look up, yet the first state is still entered so
    // the machine is in a started state.
    if (!owner)
    {
        StateMachine::Initialize();
        if (mInitialState)
            mInitialState->Enter();
        return;
    }
    mParticles = owner->GetComponent<ParticleEmitter>();
    mTransform = owner->GetComponent<TransformComponent>();
    mCollider = owner->GetComponent<Collider>();
    // The player is looked up in the scene's first space, while the obstacles below come from the
    // owner's own space.
    Space* first = Scene::Instance()->GetFirstSpace();
    mPlayer = first ? first->FindObjectByName("Player") : nullptr;
    mPlayerTransform = mPlayer ? mPlayer->GetComponent<TransformComponent>() : nullptr;
    mPlayerCollider = mPlayer ? mPlayer->GetComponent<Collider>() : nullptr;
    mSkeleton = owner->GetComponent<SkeletonRenderable>();
    // The skeleton is preferred as the thing to flip; a plain renderable is used only when there
    // is none.
    mRenderable = mSkeleton ? static_cast<Renderable*>(mSkeleton) : owner->GetComponent<Renderable>();
    mHealth = owner->GetComponent<Health>();
    mRunSound = owner->GetComponent<SoundEmiter>();
    if (mCollider && owner->GetSpace())
    {
        std::vector<Collider*> colliders;
        for (IComp* component : owner->GetSpace()->GetComponents("Collider"))
            if (auto* collider = dynamic_cast<Collider*>(component))
                colliders.push_back(collider);
        CollectObstacles(colliders, this);
    }
    // The mixes are set before the first state is entered, because entering it already plays an
    // animation.
    if (mSkeleton)
        for (const auto& mix : kMixes)
            mSkeleton->SetMix(mix[0], mix[1], 0.5f);
    StateMachine::Initialize();
    if (mInitialState)
        mInitialState->Enter();
}

// Gathers the platforms and walls whose box comes within the view range of the charger's position
// at this moment. The lists are not refilled as the charger moves, so CanSeePlayer tests only
// obstacles near the place where it was initialised.
void ChargerEnemyMachine::CollectObstacles(const std::vector<Collider*>& colliders, ChargerEnemyMachine* machine)
{
    if (!machine || !machine->mCollider)
        return;
    const glm::vec2 own(ObstacleBox(*machine->mCollider).mPosition);
    for (Collider* collider : colliders)
    {
        GameObject* object = collider ? collider->GetOwner() : nullptr;
        if (!object || collider == machine->mCollider)
            continue;
        const TransformData box = ObstacleBox(*collider);
        const glm::vec2 centre(box.mPosition), size(box.mScale);
        // An obstacle is skipped when it is too far on either axis. One 200 wide with a view range
        // of 300 is kept up to 100 + 300 = 400 between centres in x, provided y fits too.
        if (std::fabs(own.x - centre.x) > size.x / 2.0f + machine->mViewRange.x ||
            std::fabs(own.y - centre.y) > size.y / 2.0f + machine->mViewRange.y)
            continue;
        // Once each: a member spawned while the level starts is initialised a second time.
        if (object->HasTag("Platform"))
            AddOnce(machine->mPlatformsInView, object);
        if (object->HasTag("Wall"))
            AddOnce(machine->mWallsInView, object);
    }
}

// Drops obstacles that have left the space or are marked deleted, so the ray casts do not touch
// them. Without a space both lists are emptied.
void ChargerEnemyMachine::PruneObstacles()
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    for (std::vector<GameObject*>* list : {&mPlatformsInView, &mWallsInView})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [space](GameObject* object) { return !space || !space->HoldsObject(object) || object->IsDeleted(); }),
                    list->end());
}

void ChargerEnemyMachine::DrawViewBox()
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (!space || !mCollider)
        return;
    // The view range is a half extent, so it is doubled: 300 by 150 draws a box of 600 by 300. The
    // half player size that CanSeePlayer adds is not part of the drawing.
    space->DrawDebugBox(mCollider->GetTransform().GetWorldPosition(), static_cast<int32_t>(2.0f * mViewRange.x),
                        static_cast<int32_t>(2.0f * mViewRange.y), kGreen);
}

// Two steps: a cheap box test on the distance, then a ray toward the player that no wall or
// platform may stop first. A success also turns the charger to face the player, so this is more
// than a query.
bool ChargerEnemyMachine::CanSeePlayer()
{
    if (!mPlayerCollider || !mCollider)
        return false;
    const glm::vec2 d = glm::vec2(mPlayerCollider->GetTransform().GetWorldPosition()) -
                        glm::vec2(mCollider->GetTransform().GetWorldPosition());
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    const bool debug = Settings::Instance()->mDebugDraw;
    if (debug)
        DrawViewBox();
    const glm::vec3 playerSize = mPlayerCollider->GetTransform().GetWorldScale();
    // Half the player's size is added so that the player counts as soon as an edge enters the view
    // box, not only the centre.
    if (std::fabs(d.x) > playerSize.x / 2.0f + mViewRange.x || std::fabs(d.y) > playerSize.y / 2.0f + mViewRange.y)
        return false;
    // Coincident centres leave no direction to look along: the player is as close as can be.
    if (distance > 0.0f)
    {
        PruneObstacles();
        // Rounding can push the ratio just past 1, where acos would give NaN.
        const float c = std::clamp(d.x / distance, -1.0f, 1.0f);
        Ray ray;
        ray.SetTransform(&mCollider->GetTransform());
        // acos covers only the upper half turn, so a player below is mirrored to the other half.
        // For d = (3, -4) the distance is 5 and c is 0.6; acos gives about 0.927 and the angle
        // becomes about 5.356 radians.
        ray.SetOrientation(d.y >= 0.0f ? std::acos(c) : 6.28318f - std::acos(c));
        if (debug)
            ray.DrawDebug();
        const float tPlayer = RayCastObject(&ray, nullptr, mPlayer);
        float tWall = RayCastClosest(&ray, nullptr, nullptr, mWallsInView);
        float tPlatform = RayCastClosest(&ray, nullptr, nullptr, mPlatformsInView);
        // A cast that hits nothing reports -1, which would compare as nearer than the player;
        // infinity makes it block nothing.
        if (tWall == -1.0f)
            tWall = INFINITY;
        if (tPlatform == -1.0f)
            tPlatform = INFINITY;
        // An obstacle at exactly the player's distance also blocks the view.
        if (tPlayer >= tWall || tPlayer >= tPlatform)
            return false;
    }
    SetLookingRight(d.x >= 0.0f);
    return true;
}

// Changes the facing and the sprite together; a flipped sprite is one that looks right. The
// walking direction mDirection is separate and is left to the caller.
void ChargerEnemyMachine::SetLookingRight(bool right)
{
    mLookingRight = right;
    if (mRenderable)
        mRenderable->SetFlipX(right);
}

void ChargerEnemyMachine::Update()
{
    if (mParticles)
    {
        mParticleTimer -= static_cast<float>(FRC::Instance()->GetDeltaTime());
        // A hit sets the timer to half a second; once that has run out, the emitter is switched
        // off on each update until the next hit.
        if (mParticleTimer <= 0.0f)
            mParticles->ActiveSystem = false;
    }
    StateMachine::Update();
    // Shutdown deletes the states, so it has to wait until the state's own Update has returned.
    // The flag is cleared first so the emptying runs once per request.
    if (mEmptyAfterTick)
    {
        mEmptyAfterTick = false;
        Shutdown();
    }
}

// Counts damage from a hitbox first, then hands the contact to the current state whether or not it
// did damage. Without a Health component a hit is ignored, but the state still hears of the
// contact.
void ChargerEnemyMachine::OnCollisionStarted(GameObject* other)
{
    if (!mCurrentState)
        return;
    Hitbox* hitbox = EnemyRules::CountedHit(*this, other, "ChargerEnemyDie");
    if (hitbox && mHealth)
    {
        if (mParticles)
        {
            LoadParticleSystem(mParticles, "./data/Particles/EnemyDamage.json");
            mParticles->ActiveSystem = true;
            mParticleTimer = 0.5f;
        }
        // Gone at once, so a contact with the player later in this dispatch hurts no more. The
        // dispatch skips removed components and the space deletes it at the end of the frame.
        if (Hitbox* own = mOwner ? mOwner->GetComponent<Hitbox>() : nullptr)
            mOwner->RemoveComponent(own);
        if (EnemyRules::ApplyDamage(mHealth, hitbox->Damage))
            EnemyRules::RequestEnd(*this, "ChargerEnemyDie");
    }
    // Checked again because handling the hit may have changed the state; the contact goes to
    // whichever state is current now.
    if (mCurrentState)
        mCurrentState->OnCollisionStarted(other);
}

// The link is cleared before the ticketer is called, so a call back into this method finds null
// and stops. Repeated calls are harmless for the same reason, which the death state, Shutdown and
// the destructor rely on.
void ChargerEnemyMachine::LeaveGroup()
{
    ChargerTicketer* ticketer = mTicketer;
    mTicketer = nullptr;
    if (ticketer)
        ticketer->RemoveMember(this);
}

void ChargerEnemyMachine::Shutdown()
{
    LeaveGroup();
    DeleteStates();
}

bool ChargerEnemyMachine::Edit()
{
    // Begin returns false for a collapsed window, and ImGui still needs the matching End.
    if (!ImGui::Begin(name.c_str()))
    {
        ImGui::End();
        return false;
    }
    // Equal minimum and maximum mean no limits in ImGui, so these fields also accept negative
    // values.
    ImGui::DragFloat("mWanderingDistance", &mWanderingDistance, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("mWanderingVelocity", &mWanderingVelocity, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("mWaitingTime", &mWaitingTime, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("ViewRange.x", &mViewRange.x, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("ViewRange.y", &mViewRange.y, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::Separator();
    ImGui::DragFloat("mChargeAcceleration", &mChargeAcceleration, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("mStartingVelocity", &mStartingVelocity, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("mPreparationTime", &mPreparationTime, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("mEndVelocity", &mEndVelocity, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::Separator();
    ImGui::DragFloat("mBackwardsDistance", &mBackwardsDistance, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("mTimeStunned", &mTimeStunned, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("mShakeFactor", &mShakeFactor, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::Separator();
    ImGui::Checkbox("mLookingRight", &mLookingRight);
    // The checkbox writes the field directly, without SetLookingRight, so the flip is applied here
    // on each open frame. The renderable is looked up anew because mRenderable is filled only by
    // Initialize.
    if (Renderable* renderable = mOwner ? mOwner->GetComponent<Renderable>() : nullptr)
        renderable->SetFlipX(mLookingRight);
    ImGui::DragInt("Purification probability", &purif_prob, 1.0f, 0, 0, "%d");
    // Shown while the window is open, whatever the debug draw setting says.
    DrawViewBox();
    ImGui::End();
    return false;
}
