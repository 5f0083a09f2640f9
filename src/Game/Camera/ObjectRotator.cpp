/*
 * Lowers the object named "skull" once the player has touched this one. Initialize finds it and
 * makes its collider ignored, a collision with the player arms the motion, and Update then moves
 * it each frame until its height is at or below mDesiredPosition, where the collider counts again.
 */
#include "Game/Camera/ObjectRotator.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Physics/Collider.h"
#include "Space/Scene.h"

namespace
{
constexpr const char* kName = "ObjectRotator";

void SetIgnored(const GameObject* object, bool ignored)
{
    // The object must not be null; one without a collider is skipped.
    if (auto* collider = object->GetComponent<Collider>())
        collider->SetIgnored(ignored);
}
} // namespace

void ObjectRotator::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["mDesiredPosition"] = static_cast<double>(mDesiredPosition);
    j["MovementSpeed"] = static_cast<double>(MovementSpeed);
}

void ObjectRotator::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadFloat(j, "mDesiredPosition", mDesiredPosition, kName);
    JsonFields::ReadFloat(j, "MovementSpeed", MovementSpeed, kName);
}

void ObjectRotator::Initialize()
{
    LogicComponent::Initialize();
    mSkull = Scene::Instance()->FindObjectByName("skull");
    mSkullTransform = mSkull ? mSkull->GetComponent<TransformComponent>() : nullptr;
    if (!mSkullTransform)
    {
        mSkull = nullptr;
        // With nothing to move, the component is shut down right after its base Initialize.
        LogicComponent::Shutdown();
        return;
    }
    SetIgnored(mSkull, true);
}

void ObjectRotator::OnCollisionStarted(GameObject* other)
{
    if (other && other->HasTag("Player"))
        mArmed = true;
}

void ObjectRotator::Update()
{
    if (!mSkullTransform)
        return;
    glm::vec3 position = mSkullTransform->GetWorldPosition();
    // Height is tested before the step and not clamped after it: from 12 with a limit of 10 and a
    // speed of -5 it ends at 7.
    if (mArmed && position.y > mDesiredPosition)
    {
        position.y += MovementSpeed;
        mSkullTransform->SetWorldPosition(position);
        // Changed after the move, so the first step uses the configured speed.
        MovementSpeed -= kAcceleration;
    }
    // Reads the position again, so the collider returns in the very frame the limit is reached.
    // This does not depend on mArmed.
    if (mSkullTransform->GetWorldPosition().y <= mDesiredPosition)
        SetIgnored(mSkull, false);
}

bool ObjectRotator::Edit()
{
    bool ended = false;
    ImGui::Begin(name.c_str());
    ImGui::DragFloat("DesiredPosition", &mDesiredPosition, 1.0f, 0.0f, 0.0f, "%.3f");
    ended |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::DragFloat("MovementSpeed", &MovementSpeed, 1.0f, 0.0f, 0.0f, "%.3f");
    ended |= ImGui::IsItemDeactivatedAfterEdit();
    // ImGui requires End after Begin, whatever Begin returned.
    ImGui::End();
    return ended;
}
