/*
 * Moves a puff along a unit direction, damages a player in contact with it and disables its owner
 * when its life runs out. The object is disabled and not destroyed, so it can be used again: the
 * life clock goes back to 0 first, and SetEnabled draws another direction.
 */
#include "Game/Enemies/GasExplosion.h"

#include <imgui.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Player/Health.h"
#include "Platform/Random.h"

namespace
{
constexpr const char* kName = "GasExplosion";
} // namespace

GasExplosion::GasExplosion() : LogicComponent("GasExplosion")
{
    // Each remainder 0, 1 or 2 becomes -1, 0 or 1. A draw of (1, -1) is normalised to about (0.71,
    // -0.71), so diagonal puffs are no faster than straight ones.
    const glm::vec2 drawn(static_cast<float>(Random::Next() % 3 - 1), static_cast<float>(Random::Next() % 3 - 1));
    // Both draws 0 (one in nine) cannot be normalised: the puff keeps drifting right.
    if (drawn != glm::vec2(0.0f))
        mDirection = glm::normalize(drawn);
}

GasExplosion::~GasExplosion()
{
    LogicComponent::Shutdown();
}

void GasExplosion::ToJson(nlohmann::json& j) const
{
    j["mLifeTime"] = static_cast<double>(mLifeTime);
    j["mDamage"] = static_cast<double>(mDamage);
    j["mVelocity"] = static_cast<double>(mVelocity);
}

void GasExplosion::FromJson(const nlohmann::json& j)
{
    JsonFields::ReadFloat(j, "mLifeTime", mLifeTime, kName);
    JsonFields::ReadFloat(j, "mDamage", mDamage, kName);
    JsonFields::ReadFloat(j, "mVelocity", mVelocity, kName);
}

void GasExplosion::Initialize()
{
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    LogicComponent::Initialize();
}

void GasExplosion::Update()
{
    const float dt = static_cast<float>(FRC::Instance()->GetDeltaTime());
    mLifeClock += dt;
    if (mTransform)
    {
        glm::vec3 position = mTransform->GetWorldPosition();
        position.x += mDirection.x * mVelocity * dt;
        position.y += mDirection.y * mVelocity * dt;
        mTransform->SetWorldPosition(position);
    }
    // A life time of 0, the default, ends the puff on its first Update, after one step of drift.
    if (mLifeClock >= mLifeTime)
    {
        mLifeClock = 0.0f;
        if (mOwner)
            mOwner->SetEnabled(false);
    }
}

IComp* GasExplosion::CloneComponent() const
{
    // The life clock and the cached transform are left at their defaults; the copy finds its own
    // transform in Initialize.
    auto* copy = Factory::Instance()->Create<GasExplosion>();
    copy->mLifeTime = mLifeTime;
    copy->mDamage = mDamage;
    copy->mVelocity = mVelocity;
    return copy;
}

bool GasExplosion::Edit()
{
    ImGui::DragFloat("mLifeTime", &mLifeTime, 1.0f, 0.0f, 5.0f);
    ImGui::DragFloat("mDamage", &mDamage, 0.005f, 0.0f, 0.04f);
    ImGui::DragFloat("mVelocity", &mVelocity, 0.5f, 0.0f, 10.0f);
    return false;
}

void GasExplosion::OnCollisionPersisted(GameObject* other)
{
    // The damage is not scaled by frame time: at 0.01, 60 calls ask for 0.6 in all.
    HurtPlayer(other, mDamage);
}

void GasExplosion::SetEnabled(bool value)
{
    // Maps a draw of 0 to -1 and one of 32767 to about 1.
    auto unit = [] { return static_cast<float>(Random::Next()) * 6.1037019e-05f - 1.0f; };
    const float x = unit();
    const float y = unit();
    const glm::vec2 drawn(x, y);
    // A zero vector has no direction to normalise, so the previous one is kept.
    if (glm::length(drawn) > 0.0f)
        mDirection = glm::normalize(drawn);
    IComp::SetEnabled(value);
}

void GasExplosion::HurtPlayer(GameObject* other, float damage)
{
    if (!other || !other->HasTag("Player"))
        return;
    if (auto* health = other->GetComponent<Health>())
        health->Damage(damage);
}
