/*
 * Runs one bullet from launch to removal. Time spent enabled or a collision ends the flight, and
 * both ways lead through PutAway, which either resets the bullet for its turret or destroys it. On
 * a collision the other object's tag decides first between a burst and a hit on the player. The
 * explosions are created ahead of time and kept disabled, so a burst only has to move and enable
 * them.
 */
#include "Game/Player/BulletTimer.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Player/MovementMachine.h"
#include "Physics/Collider.h"
#include "Physics/RigidBody.h"
#include "Physics/ShapeTests.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "BulletTimer";
constexpr const char* kExplosion = "GasExplosion";

glm::vec3 WorldPosition(const GameObject* object)
{
    auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    return transform ? transform->GetWorldPosition() : glm::vec3(0.0f);
}
} // namespace

void BulletTimer::ToJson(nlohmann::json& j) const
{
    j["mLifeTime"] = static_cast<double>(mLifeTime);
}

void BulletTimer::FromJson(const nlohmann::json& j)
{
    JsonFields::ReadFloat(j, "mLifeTime", mLifeTime, kName);
}

void BulletTimer::Initialize()
{
    LogicComponent::Initialize();
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    bool missing = false;
    for (GameObject*& explosion : mExplosions)
    {
        // Slots already filled are kept, so running this again creates no second set; it only
        // disables them.
        if (!explosion && space)
            explosion = InstantiateArchetype(kExplosion, space, WorldPosition(mOwner));
        if (explosion)
            explosion->SetEnabled(false);
        else
            missing = true;
    }
    if (missing && space)
        Console::Instance()->Print("%s: the archetype \"%s\" is not loaded; the bullet bursts into nothing.\n", kName,
                                   kExplosion);
}

void BulletTimer::Update()
{
    // A pooled bullet waiting while disabled does not age. With a life of 5 and frames of 0.02 s,
    // a flight lasts about 250 enabled frames.
    if (mOwner && mOwner->IsEnabled())
        mTimer += static_cast<float>(FRC::Instance()->GetDeltaTime());
    if (mTimer >= mLifeTime)
        PutAway();
}

void BulletTimer::Shutdown()
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    for (GameObject*& explosion : mExplosions)
        DestroyHeldObject(space, explosion);
    LogicComponent::Shutdown();
}

// The explosions, turret and component pointers are left out, so two bullets never share
// explosions; the copy creates its own in Initialize.
IComp* BulletTimer::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<BulletTimer>();
    copy->mTimer = mTimer;
    copy->mLifeTime = mLifeTime;
    return copy;
}

bool BulletTimer::Edit()
{
    ImGui::DragFloat("mLifeTime", &mLifeTime, 1.0f, 0.0f, 10.0f, "%.3f");
    return false;
}

void BulletTimer::PutAway()
{
    if (!mOwner)
        return;
    // Without a turret nothing would fire the bullet again, so the object itself goes. Nothing
    // after this branch may touch it.
    if (!mTurret)
    {
        if (Space* space = mOwner->GetSpace())
            space->DestroyObject(mOwner);
        return;
    }
    mOwner->SetEnabled(false);
    if (mTransform)
        mTransform->SetWorldPosition(mHomePosition);
    if (mRigidBody)
        mRigidBody->Velocity = {0.0f, 0.0f};
    // The next flight must start with its full life; a leftover time would cut it short.
    mTimer = 0.0f;
}

void BulletTimer::OnCollisionStarted(GameObject* other)
{
    if (!other)
        return;
    if (!other->HasTag("Player"))
        Burst();
    else
        HitPlayer(other);
    // This must come last: it moves a pooled bullet home, while Burst and HitPlayer still need the
    // place of impact.
    PutAway();
}

void BulletTimer::Burst()
{
    const glm::vec3 here = WorldPosition(mOwner);
    for (GameObject* explosion : mExplosions)
    {
        if (!explosion)
            continue;
        if (auto* transform = explosion->GetComponent<TransformComponent>())
            transform->SetWorldPosition(here);
        explosion->SetEnabled(true);
    }
}

void BulletTimer::HitPlayer(GameObject* player)
{
    auto* collider = player->GetComponent<Collider>();
    if (!mTransform || !collider)
        return;
    const TransformComponent& box = collider->GetTransform();
    const glm::vec3 a = box.GetWorldPosition(), sizeA = box.GetWorldScale();
    const glm::vec3 b = mTransform->GetWorldPosition(), sizeB = mTransform->GetWorldScale();
    // The hit counts only if the player's collider box and the bullet's own box overlap at this
    // moment. Otherwise no damage is passed on, though the caller still puts the bullet away.
    if (!BoxesOverlap({a.x, a.y}, sizeA.x, sizeA.y, {b.x, b.y}, sizeB.x, sizeB.y))
        return;
    if (MovementMachine* machine = FindMovementMachine(player))
        machine->TakeHit(mOwner);
}
