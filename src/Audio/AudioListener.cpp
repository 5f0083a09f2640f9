#include "Audio/AudioListener.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"

void AudioListener::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["max_range"] = static_cast<double>(max_range);
    j["min_range"] = static_cast<double>(min_range);
}

void AudioListener::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    if (!j.is_object())
        return;
    if (auto it = j.find("max_range"); it != j.end())
        max_range = it->get<float>();
    if (auto it = j.find("min_range"); it != j.end())
        min_range = it->get<float>();
}

void AudioListener::Initialize()
{
    if (!mOwner || mCounted)
        return;
    if (sAccepted >= 1)
    {
        // Shuts this one down (uncounted) and hands it to the space for deletion.
        mOwner->RemoveComponent(this);
        return;
    }
    ++sAccepted;
    mCounted = true;
    mTransform = mOwner->GetComponent<TransformComponent>();
}

void AudioListener::Shutdown()
{
    if (!mCounted)
        return;
    --sAccepted;
    mCounted = false;
}

IComp* AudioListener::CloneComponent() const
{
    return Factory::Instance()->Create<AudioListener>();
}

bool AudioListener::Edit()
{
    bool ended = false;
    ImGui::PushID("Ranges");
    ImGui::Columns(2, "Range", true);
    ImGui::DragFloat("Min range", &min_range, 1.0f, 0.0f, 0.0f, "%.3f");
    ended |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::NextColumn();
    ImGui::DragFloat("Max range", &max_range, 1.0f, 0.0f, 0.0f, "%.3f");
    ended |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::Columns(1);
    ImGui::PopID();
    return ended;
}
