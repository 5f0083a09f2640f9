/*
 * Reacts to contacts of the object named "Player" by switching visibility: Initialize finds the
 * linked object once, and both contact events go through Show. Nothing is switched here before the
 * first contact, so until then both objects keep the visibility they had.
 */
#include "Game/Camera/FadeObject.h"

#include <string>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Game/Camera/JsonFields.h"
#include "Graphics/Renderable.h"
#include "Space/Space.h"

namespace
{
void SetVisible(const GameObject* object, bool visible)
{
    if (auto* renderable = object ? object->GetComponent<Renderable>() : nullptr)
        renderable->SetVisible(visible);
}
} // namespace

void FadeObject::ToJson(nlohmann::json& j) const
{
    j["mAppear"] = mAppear;
}

void FadeObject::FromJson(const nlohmann::json& j)
{
    JsonFields::ReadBool(j, "mAppear", mAppear, "FadeObject");
}

void FadeObject::Initialize()
{
    LogicComponent::Initialize();
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    const std::string& own = mOwner ? mOwner->GetName() : std::string();
    // substr(4) throws on a name shorter than four characters, so the length is tested first.
    mLinked = space ? space->FindObjectByName(own.size() > 4 ? own.substr(4) : std::string()) : nullptr;
}

IComp* FadeObject::CloneComponent() const
{
    return Factory::Instance()->Create<FadeObject>();
}

bool FadeObject::Edit()
{
    ImGui::Text("FadeObject Editor");
    ImGui::Checkbox("Fade In?", &mAppear);
    return false;
}

void FadeObject::Show(bool inside) const
{
    // With mAppear false the linked object is hidden inside and shown again outside; with true it
    // is the reverse.
    SetVisible(mLinked, inside ? mAppear : !mAppear);
    SetVisible(mOwner, !inside);
}

void FadeObject::OnCollisionStarted(GameObject* other)
{
    if (other && other->GetName() == "Player")
        Show(true);
}

void FadeObject::OnCollisionEnded(GameObject* other)
{
    if (other && other->GetName() == "Player")
        Show(false);
}
