/*
 * Places its object, on each update, at the camera's x and y scaled by two factors, and leaves the
 * object's own z alone. Initialize caches both transforms and Update depends on them: if either is
 * missing, Update does nothing. The factors are the only state that is edited and saved, through
 * Edit, ToJson and FromJson.
 */
#include "Game/Camera/ParallaxComponent.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "ParallaxComponent";
}

void ParallaxComponent::Initialize()
{
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* camera = first ? first->FindObjectByName("Camera") : nullptr;
    mCameraTransform = camera ? camera->GetComponent<TransformComponent>() : nullptr;
    // One message covers both failures. If the layer's own transform is missing, that is what gets
    // named, even when the camera is missing too.
    if (!mTransform || !mCameraTransform)
        Console::Instance()->Print("%s on \"%s\": no %s; the layer stays where it is.\n", kName,
                                   mOwner ? mOwner->GetName().c_str() : "",
                                   mTransform ? "\"Camera\" with a transform in the first space" : "own transform");
    LogicComponent::Initialize();
}

void ParallaxComponent::Update()
{
    if (!mTransform || !mCameraTransform)
        return;
    // The result is absolute, with no starting offset: factors 0.5 and 0.2 and a camera at (100,
    // 50) put the layer at (50, 10), whatever x and y it had before.
    const glm::vec3& c = mCameraTransform->GetWorldPosition();
    mTransform->SetWorldPosition(
        {c.x * mRelativePositionX, c.y * mRelativePositionY, mTransform->GetWorldPosition().z});
}

IComp* ParallaxComponent::CloneComponent() const
{
    return Factory::Instance()->Create<ParallaxComponent>();
}

bool ParallaxComponent::Edit()
{
    ImGui::DragFloat("My Relative position X", &mRelativePositionX, 0.05f, 0.0f, 1.0f, "%.3f");
    ImGui::DragFloat("My Relative position Y", &mRelativePositionY, 0.05f, 0.0f, 1.0f, "%.3f");
    return false;
}

void ParallaxComponent::ToJson(nlohmann::json& j) const
{
    j["mRelativePositionX"] = static_cast<double>(mRelativePositionX);
    j["mRelativePositionY"] = static_cast<double>(mRelativePositionY);
}

void ParallaxComponent::FromJson(const nlohmann::json& j)
{
    JsonFields::ReadFloat(j, "mRelativePositionX", mRelativePositionX, kName);
    JsonFields::ReadFloat(j, "mRelativePositionY", mRelativePositionY, kName);
}
