/*
 * Holds the hearing ranges of a listener object and keeps two separate records of listeners. The
 * first is a list of all that exist, entered by both constructors and left by the destructor under
 * a lock. The second is the accepted count, which Initialize raises and Shutdown lowers, with
 * mCounted remembering whether this listener is part of it.
 */
#include "Audio/AudioListener.h"

#include <algorithm>
#include <mutex>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"

namespace
{
// Made on first use, so the lock and the list are ready however early a listener is constructed.
std::mutex& ExistingLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<AudioListener*>& ExistingList()
{
    static std::vector<AudioListener*> list;
    return list;
}

void Enter(AudioListener* listener)
{
    std::lock_guard<std::mutex> hold(ExistingLock());
    ExistingList().push_back(listener);
}
} // namespace

AudioListener::AudioListener() : IComp("AudioListener")
{
    Enter(this);
}

AudioListener::AudioListener(const AudioListener& other)
    : IComp(other), mTransform(other.mTransform), max_range(other.max_range), min_range(other.min_range)
{
    // A copy is a separate object and enters itself. It starts with mCounted false, so shutting it
    // down does not lower the count for the original.
    Enter(this);
}

AudioListener::~AudioListener()
{
    std::lock_guard<std::mutex> hold(ExistingLock());
    std::vector<AudioListener*>& list = ExistingList();
    auto it = std::find(list.begin(), list.end(), this);
    // The last entry fills the gap, which spares shifting the rest and is why the list has no
    // order.
    if (it != list.end())
    {
        *it = list.back();
        list.pop_back();
    }
}

std::vector<AudioListener*> AudioListener::Existing()
{
    std::lock_guard<std::mutex> hold(ExistingLock());
    return ExistingList();
}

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
    // A second call on an accepted listener stops here; otherwise it would find the count at 1 and
    // remove itself.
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
    // True when a drag ends with a changed value, not on each frame of it.
    ended |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::NextColumn();
    ImGui::DragFloat("Max range", &max_range, 1.0f, 0.0f, 0.0f, "%.3f");
    ended |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::Columns(1);
    ImGui::PopID();
    return ended;
}
