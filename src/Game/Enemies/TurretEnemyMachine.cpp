/*
 * Runs a turret that aims at the player, shoots from a pool of reused bullets and reacts to hits.
 * Initialize looks up the components, fills the pool and gathers the obstacles, and sets mReady
 * last; until then neither the states nor collisions act. The states call ComputeAimAngle, which
 * refreshes the aim point and direction that FireBullet and the obstacle ray use, and store its
 * angle in mAimAngle for the skeleton hook to put on a bone. Hits leave their damage in the
 * machine for TurretEnemyReset to apply.
 */
#include "Game/Enemies/TurretEnemyMachine.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Audio/SoundEmiter.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/BrainComponent.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Enemies/ObstacleBox.h"
#include "Game/Enemies/TurretEnemyBurst.h"
#include "Game/Enemies/TurretEnemyCheckForPlayer.h"
#include "Game/Enemies/TurretEnemyDie.h"
#include "Game/Enemies/TurretEnemyReload.h"
#include "Game/Enemies/TurretEnemyReset.h"
#include "Game/Enemies/TurretEnemyShoot.h"
#include "Game/Enemies/TurretEnemyShootCone.h"
#include "Game/Player/BulletTimer.h"
#include "Game/Player/Health.h"
#include "Game/Player/PurificationState.h"
#include "Game/Player/Hitbox.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Physics/RigidBody.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Skeleton.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "TurretEnemyMachine";
constexpr float kTwoPi = 6.2831855f;
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// A state whose name the machine already holds is not taken: it is freed here.
void AddOwned(TurretEnemyMachine& machine, State* state)
{
    machine.AddState(state);
    if (machine.FindState(state->GetName()) != state)
        delete state;
}

// Runs from the constructor and again on a rebuild. States already held under the same name are
// dropped by AddOwned, and the front state becomes the initial one if none is set yet.
void AddBaseStates(TurretEnemyMachine& machine)
{
    AddOwned(machine, new TurretEnemyCheckForPlayer);
    AddOwned(machine, new TurretEnemyReload);
    AddOwned(machine, new TurretEnemyDie);
    AddOwned(machine, new TurretEnemyReset);
    AddOwned(machine, new PurificationState);
    if (!machine.mInitialState && !machine.mStates.empty())
        machine.mInitialState = machine.mCurrentState = machine.mStates.front();
}
} // namespace

TurretEnemyMachine::TurretEnemyMachine() : StateMachine(kName)
{
    AddBaseStates(*this);
}

// Writes the settings that Initialize starts from. The shooting offset is split into two keys,
// which FromJson reads back under the same names.
void TurretEnemyMachine::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["ShootSpeed"] = static_cast<double>(ShootSpeed);
    j["ReloadTime"] = static_cast<double>(ReloadTime);
    j["Ammo"] = Ammo;
    j["FireRate"] = static_cast<double>(FireRate);
    j["Range"] = static_cast<double>(Range);
    j["ArenaMode"] = ArenaMode;
    j["OnCeiling"] = OnCeiling;
    j["BurstRate"] = static_cast<double>(BurstRate);
    j["ShootingOffset_X"] = static_cast<double>(mShootingOffset.x);
    j["ShootingOffset_Y"] = static_cast<double>(mShootingOffset.y);
    j["PurificationProb"] = PurificationProb;
}

void TurretEnemyMachine::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadFloat(j, "ShootSpeed", ShootSpeed, kName);
    JsonFields::ReadFloat(j, "ReloadTime", ReloadTime, kName);
    JsonFields::ReadInt(j, "Ammo", Ammo, kName);
    JsonFields::ReadFloat(j, "FireRate", FireRate, kName);
    JsonFields::ReadFloat(j, "Range", Range, kName);
    JsonFields::ReadBool(j, "ArenaMode", ArenaMode, kName);
    JsonFields::ReadBool(j, "OnCeiling", OnCeiling, kName);
    JsonFields::ReadFloat(j, "BurstRate", BurstRate, kName);
    JsonFields::ReadFloat(j, "ShootingOffset_X", mShootingOffset.x, kName);
    JsonFields::ReadFloat(j, "ShootingOffset_Y", mShootingOffset.y, kName);
    JsonFields::ReadInt(j, "PurificationProb", PurificationProb, kName);
}

// Copies the name and the settings but no runtime links: the player, skeleton, bullets and
// obstacles belong to one turret and are looked up again by the copy's own Initialize.
StateMachine* TurretEnemyMachine::CloneMachine()
{
    auto* copy = Factory::Instance()->Create<TurretEnemyMachine>();
    copy->name = name;
    copy->ShootSpeed = ShootSpeed;
    copy->ReloadTime = ReloadTime;
    copy->Ammo = Ammo;
    copy->FireRate = FireRate;
    copy->Range = Range;
    copy->ArenaMode = ArenaMode;
    copy->OnCeiling = OnCeiling;
    copy->BurstRate = BurstRate;
    copy->mShootingOffset = mShootingOffset;
    copy->PurificationProb = PurificationProb;
    return copy;
}

// Each early return leaves mReady clear, so a turret without a transform, a player transform or a
// skeleton stays idle. The order matters further down: the muzzle is needed by the pool, and the
// widened Range by the obstacle search.
void TurretEnemyMachine::Initialize()
{
    mReady = false;
    if (mRebuild)
    {
        // A rebuild sets the speed back to 800 and adds the base states again.
        ShootSpeed = 800.0f;
        AddBaseStates(*this);
    }
    // Both shooting states carry the name TurretEnemyShoot, so the watching state changes to that
    // name without knowing the mode. The spread exists outside arena mode alone, where
    // TurretEnemyShoot asks for it.
    if (ArenaMode)
        AddOwned(*this, new TurretEnemyBurst);
    else
    {
        AddOwned(*this, new TurretEnemyShoot);
        AddOwned(*this, new TurretEnemyShootCone);
    }
    GameObject* owner = mOwner;
    mTransform = owner ? owner->GetComponent<TransformComponent>() : nullptr;
    // Stopped early, the states still get their machine, but none of them runs (mReady stays clear).
    if (!mTransform)
        return StateMachine::Initialize();
    // The player is looked up in the scene's first space, which need not be the turret's own.
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* player = first ? first->FindObjectByName("Player") : nullptr;
    mPlayerCollider = player ? player->GetComponent<Collider>() : nullptr;
    mPlayerTransform = player ? player->GetComponent<TransformComponent>() : nullptr;
    if (!mPlayerTransform)
        return StateMachine::Initialize();
    mTurretRotation = mTransform->GetWorldAngle();
    mSkeleton = owner->GetComponent<SkeletonRenderable>();
    mShotSound = owner->GetComponent<SoundEmiter>();
    if (!mSkeleton)
        return StateMachine::Initialize();
    // The hook lets the aim angle replace the bone rotation that the animation gives.
    mSkeleton->mPostAnimation = &ApplyTurretAimToSkeleton;
    const glm::vec3 own = mTransform->GetWorldPosition();
    mMuzzle = glm::vec2(own) + mShootingOffset;
    Space* space = owner->GetSpace();
    mNextBullet = 0;
    // Each slot holds a bullet created at the muzzle and disabled until FireBullet picks it. A
    // slot whose archetype gives nothing stays null and is passed over when firing.
    for (GameObject*& slot : mBullets)
    {
        slot = InstantiateArchetype("Bullet", space, {mMuzzle.x, mMuzzle.y, own.z});
        if (!slot)
            continue;
        if (auto* timer = slot->GetComponent<BulletTimer>())
        {
            // The timer receives the turret and the bullet's own components here, before the
            // bullet is first fired.
            timer->mTurret = owner;
            timer->mTransform = slot->GetComponent<TransformComponent>();
            timer->mRigidBody = slot->GetComponent<RigidBody>();
        }
        slot->SetEnabled(false);
        if (auto* timer = slot->GetComponent<BulletTimer>())
            timer->mHomePosition = {mMuzzle.x, mMuzzle.y, own.z};
    }
    mWidth = mTransform->GetWorldScale().x;
    mHeight = mTransform->GetWorldScale().y;
    BurstRate = std::fabs(BurstRate);
    // Range grows by the turret's width after its sign is dropped: -300 with a width of 50 becomes
    // 350.
    Range = std::fabs(Range) + mWidth;
    // Arena mode starts with three rounds whatever the settings say. This must come before
    // mMagazine is taken, since the reload puts that number back into Ammo.
    if (ArenaMode)
        Ammo = 3;
    mMagazine = Ammo;
    if (space)
    {
        std::vector<Collider*> colliders;
        for (IComp* component : space->GetComponents("Collider"))
            if (auto* collider = dynamic_cast<Collider*>(component))
                colliders.push_back(collider);
        CollectObstacles(colliders, this);
    }
    mSkeleton->SetMix("Turret_Idle", "Turret_Attack", 0.8f);
    mSkeleton->SetMix("Turret_Idle", "Turret_Damage", 0.4f);
    mSkeleton->SetMix("Turret_Idle", "Turret_Death_01", 0.4f);
    mSkeleton->SetMix("Turret_Idle", "Turret_Death_02", 0.4f);
    mSkeleton->SetMix("Turret_Attack", "Turret_Idle", 0.2f);
    if (auto* health = owner->GetComponent<Health>())
        health->mHealth = 5.0f;
    mParticles = owner->GetComponent<ParticleEmitter>();
    // The states are initialized once the fields they read through mTurret are filled, and mReady
    // follows so that Update and collisions can reach them.
    StateMachine::Initialize();
    mReady = true;
}

// Adds the objects that could block a shot: platforms, and walls not tagged Shootable, whose box
// comes within Range of the turret. Objects already in the list are not added again, and the
// turret itself is left out.
void TurretEnemyMachine::CollectObstacles(const std::vector<Collider*>& colliders, TurretEnemyMachine* machine)
{
    if (!machine || !machine->mTransform)
        return;
    const glm::vec2 turret(machine->mTransform->GetWorldPosition());
    for (Collider* collider : colliders)
    {
        GameObject* object = collider ? collider->GetOwner() : nullptr;
        if (!object || object == machine->mOwner)
            continue;
        const bool wanted = object->HasTag("Platform") || (object->HasTag("Wall") && !object->HasTag("Shootable"));
        if (!wanted)
            continue;
        const TransformData box = ObstacleBox(*collider);
        const glm::vec2 size(box.mScale);
        const float angle = box.mAngle;
        // The turret's position is turned into the box's own axes and clamped to its half size,
        // which gives the nearest point of the box. For an unrotated 40 x 20 box at (100, 0) and a
        // turret at the origin, local is (-100, 0), nearest is (-20, 0) and the distance is 80.
        const glm::vec2 d = turret - glm::vec2(box.mPosition);
        const float c = std::cos(-angle), s = std::sin(-angle);
        const glm::vec2 local(c * d.x - s * d.y, s * d.x + c * d.y);
        const glm::vec2 nearest = glm::clamp(local, -size / 2.0f, size / 2.0f);
        if (glm::length(local - nearest) <= machine->Range &&
            std::find(machine->mObstacles.begin(), machine->mObstacles.end(), object) == machine->mObstacles.end())
            machine->mObstacles.push_back(object);
    }
}

// Drops obstacles that have left the space or are marked deleted; without a space the list is
// emptied. HoldsObject is asked first because a stored pointer may outlive its object, and
// IsDeleted would read through it.
void TurretEnemyMachine::PruneObstacles()
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    mObstacles.erase(std::remove_if(mObstacles.begin(), mObstacles.end(),
                                    [space](GameObject* object) { return !space || !space->HoldsObject(object) || object->IsDeleted(); }),
                     mObstacles.end());
}

// Refreshes mAimPoint and mAimDirection as well as returning the bone angle in degrees, so callers
// that need the point, the direction or the ray must call it first. Without a player transform the
// last aim point is used again.
float TurretEnemyMachine::ComputeAimAngle()
{
    if (mPlayerTransform)
    {
        const glm::vec3 p = mPlayerTransform->GetWorldPosition();
        const float height = mPlayerCollider ? mPlayerCollider->GetTransform().GetWorldScale().y : 0.0f;
        // The aim point lies half the collider's height above the player's position: y 100 with a
        // height of 60 gives 130.
        mAimPoint = {p.x, p.y + height / 2.0f};
    }
    const glm::vec2 d = mAimPoint - mMuzzle;
    const float length = glm::length(d);
    // On the muzzle there is no direction to aim along: the last one is kept.
    if (length > 0.0f && std::isfinite(length))
        mAimDirection = d / length;
    const float a = std::atan2(mAimDirection.y, mAimDirection.x);
    // A negative rotation is stored back one full turn higher, so the following calls find it
    // positive.
    if (mTurretRotation < 0.0f)
        mTurretRotation += kTwoPi;
    // With no turret rotation, a direction of (1, 0) gives 0 + 90 + 25 = 115, and straight up
    // gives 90 + 90 + 25 = 205.
    return (a + 1.5707964f + mTurretRotation) * 57.295776f + 25.0f;
}

// Takes the pool's bullets in turn and sends the next live one along mAimDirection from the
// muzzle. Returns it so that the caller can still change its velocity, or null when a full round
// finds no live bullet.
GameObject* TurretEnemyMachine::FireBullet()
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    for (size_t tries = 0; tries < kPoolSize; ++tries)
    {
        const int index = mNextBullet;
        // The index moves on before the slot is checked, so a dead slot is not tried first next
        // time; after the last slot it returns to 0.
        mNextBullet = index >= static_cast<int>(kPoolSize) - 1 ? 0 : index + 1;
        GameObject* bullet = mBullets[static_cast<size_t>(index)];
        // The space is asked before the bullet is read, as the pointer may be stale. Such a slot
        // is cleared for good and the next one is tried.
        if (!bullet || !space || !space->HoldsObject(bullet) || bullet->IsDeleted())
        {
            mBullets[static_cast<size_t>(index)] = nullptr;
            continue;
        }
        bullet->SetEnabled(true);
        if (auto* body = bullet->GetComponent<RigidBody>())
            body->Velocity = ShootSpeed * mAimDirection;
        if (auto* transform = bullet->GetComponent<TransformComponent>())
            transform->SetLocalPosition({mMuzzle.x, mMuzzle.y, 0.0f});
        return bullet;
    }
    return nullptr;
}

// Needs mOwner to reach the space, so TurretEnemyDie calls it before the turret itself is
// destroyed.
void TurretEnemyMachine::DestroyPool()
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    for (GameObject*& bullet : mBullets)
        DestroyHeldObject(space, bullet);
}

// The states run when Initialize got to its end; the debug circles depend on the owner's space and
// the setting alone.
void TurretEnemyMachine::Update()
{
    if (mReady && mCurrentState)
        StateMachine::Update();
    if (mOwner && mOwner->GetSpace() && Settings::Instance()->mDebugDraw)
        DrawRangeCircles(mMuzzle);
}

void TurretEnemyMachine::DrawRangeCircles(const glm::vec2& centre)
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (!space)
        return;
    space->DrawDebugCircle(glm::vec3(centre, 0.0f), 5.0f, kGreen);
    space->DrawDebugCircle(glm::vec3(centre, 0.0f), Range, kRed);
}

// Turns a hit by a hitbox that is not an enemy's into the hurt state. A turret that is dying or
// being purified is left alone, so its end is not interrupted.
void TurretEnemyMachine::OnCollisionStarted(GameObject* other)
{
    if (!mReady || !mCurrentState || !other || !other->HasTag("Hitbox"))
        return;
    const std::string current = GetCurrentStateName();
    if (current == "TurretEnemyDie" || current == "PurificationState")
        return;
    auto* hitbox = other->GetComponent<Hitbox>();
    if (!hitbox || hitbox->Enemy)
        return;
    // Stored before the change of state, because TurretEnemyReset reads the damage when it is
    // entered.
    mStoredDamage = hitbox->Damage;
    mStoredKnockbackTime = hitbox->KnockbackTime;
    ChangeState("TurretEnemyReset");
}

void TurretEnemyMachine::Shutdown()
{
    // Cleared before the states are deleted, so that Update and collisions no longer reach them.
    mReady = false;
    DeleteStates();
}

// Returns true once a change is complete, not for each step of a drag. Checkboxes also count the
// moment they are edited, since one click is the whole change.
bool TurretEnemyMachine::Edit()
{
    bool edited = false;
    if (ImGui::Begin(name.c_str()))
    {
        auto ended = [&edited]() { edited |= ImGui::IsItemDeactivatedAfterEdit(); };
        ImGui::Checkbox("ArenaMode", &ArenaMode);
        edited |= ImGui::IsItemDeactivatedAfterEdit() || ImGui::IsItemEdited();
        ImGui::Checkbox("OnCeiling", &OnCeiling);
        edited |= ImGui::IsItemDeactivatedAfterEdit() || ImGui::IsItemEdited();
        ImGui::DragFloat("ShootSpeed", &ShootSpeed, 1.0f, 0.0f, 0.0f, "%.3f");
        ended();
        ImGui::DragFloat("ReloadTime", &ReloadTime, 1.0f, 0.0f, 0.0f, "%.3f");
        ended();
        ImGui::DragInt("Ammo", &Ammo, 1.0f, 0, 0, "%d");
        ended();
        ImGui::DragFloat("FireRate", &FireRate, 1.0f, 0.0f, 0.0f, "%.3f");
        ended();
        ImGui::DragFloat("BurstRate", &BurstRate, 1.0f, 0.0f, 0.0f, "%.3f");
        if (ImGui::IsItemDeactivatedAfterEdit())
        {
            // The sign is dropped when the edit ends, so -2 may be typed and is kept as 2.
            BurstRate = std::fabs(BurstRate);
            edited = true;
        }
        ImGui::DragFloat("Range", &Range, 1.0f, 0.0f, 0.0f, "%.3f");
        if (ImGui::IsItemDeactivatedAfterEdit())
        {
            Range = std::fabs(Range);
            edited = true;
        }
        ImGui::DragFloat("XOffset", &mShootingOffset.x, 1.0f, 0.0f, 0.0f, "%.3f");
        ended();
        ImGui::DragFloat("YOffset", &mShootingOffset.y, 1.0f, 0.0f, 0.0f, "%.3f");
        ended();
        ImGui::DragInt("PurificationProb", &PurificationProb, 1.0f, 0, 0, "%d");
        ended();
    }
    ImGui::End();
    // The transform is looked up here instead of taken from mTransform, so the circles can be
    // drawn before Initialize has run.
    auto* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    if (transform && mOwner->GetSpace() && Settings::Instance()->mDebugDraw)
    {
        const glm::vec3 at = transform->mParent ? transform->GetScaledLocalPosition() : transform->GetWorldPosition();
        DrawRangeCircles(glm::vec2(at) + mShootingOffset);
    }
    return edited;
}

// Writes the machine's mAimAngle, in degrees as ComputeAimAngle returns it, straight to the bone's
// rotation. If the brain, the machine, the skeleton or the bone is not found, the pose stays as
// the animation left it.
void ApplyTurretAimToSkeleton(SkeletonRenderable* renderable)
{
    GameObject* owner = renderable ? renderable->GetOwner() : nullptr;
    auto* brain = owner ? owner->GetComponent<BrainComponent>() : nullptr;
    auto* machine = brain ? dynamic_cast<TurretEnemyMachine*>(brain->FindMachine("TurretEnemyMachine")) : nullptr;
    spine::Bone* bone = machine && renderable->mSkeleton ? renderable->mSkeleton->findBone("Flower_Back_Piece") : nullptr;
    if (bone)
        bone->rotation = machine->mAimAngle;
}
