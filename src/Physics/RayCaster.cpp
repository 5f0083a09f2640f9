/*
 * Holds a component's list of rays and deletes them with it. Rays come in through AddRay, whether
 * loaded, copied or made in the inspector, and are tied to the owner's transform there, in
 * Initialize or, at the latest, when the inspector draws them. Update only draws debug lines;
 * casting is left to users of the rays.
 */
#include "Physics/RayCaster.h"

#include <algorithm>
#include <cstring>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/WindowLayout.h"
#include "Engine/Console.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Physics/Ray.h"

namespace
{
TransformComponent* OwnerTransform(const GameObject* owner)
{
    return owner ? owner->GetComponent<TransformComponent>() : nullptr;
}

// The editor's text field with its "Apply" button, in two columns; true when Apply was pressed.
bool InputTextWithApply(const char* label, char (&buffer)[64])
{
    ImGui::PushID(label);
    // Columns are opened only when the caller has not already set two, but the layout goes back to
    // one column either way.
    if (ImGui::GetColumnsCount() != 2)
        ImGui::Columns(2, label, false);
    ImGui::InputText(label, buffer, sizeof buffer);
    ImGui::NextColumn();
    const bool applied = ImGui::Button("Apply");
    ImGui::Columns(1);
    ImGui::PopID();
    return applied;
}
} // namespace

RayCaster::~RayCaster()
{
    DeleteRays();
}

void RayCaster::DeleteRays()
{
    // The list is emptied before any ray is deleted, so a second call, such as the destructor's
    // after Shutdown, finds nothing to free.
    std::vector<Ray*> rays;
    rays.swap(mRays);
    for (Ray* ray : rays)
        delete ray;
}

void RayCaster::Initialize()
{
    LogicComponent::Initialize();
    // Binds rays that were added before the component had an owner with a transform. Without one,
    // the rays keep what they have.
    if (TransformComponent* transform = OwnerTransform(mOwner))
        for (Ray* ray : mRays)
            ray->mTransform = transform;
}

void RayCaster::Update()
{
    if (!Settings::Instance()->mDebugDraw)
        return;
    for (const Ray* ray : mRays)
        if (ray->DrawInGame)
            ray->DrawDebug();
}

void RayCaster::Shutdown()
{
    DeleteRays();
    LogicComponent::Shutdown();
}

IComp* RayCaster::CloneComponent() const
{
    RayCaster* copy = Factory::Instance()->Create<RayCaster>();
    copy->CopyFrom(*this);
    return copy;
}

// Takes ownership of the ray. One already listed is returned unchanged, since a second entry would
// have it deleted twice.
Ray* RayCaster::AddRay(Ray* ray)
{
    if (!ray)
        return nullptr;
    if (std::find(mRays.begin(), mRays.end(), ray) != mRays.end())
        return ray;
    ray->SetEnabled(enabled);
    if (TransformComponent* transform = OwnerTransform(mOwner))
        ray->mTransform = transform;
    mRays.push_back(ray);
    return ray;
}

// Ends the ray's life, so pointers to it must not be used afterwards. A null or unlisted pointer
// is left alone.
void RayCaster::RemoveRay(Ray* ray)
{
    auto it = std::find(mRays.begin(), mRays.end(), ray);
    if (!ray || it == mRays.end())
        return;
    mRays.erase(it);
    delete ray;
}

// Names need not be unique; the first match in list order is returned.
Ray* RayCaster::FindRay(const std::string& rayName) const
{
    for (Ray* ray : mRays)
        if (ray->name == rayName)
            return ray;
    return nullptr;
}

// Appends to the rays already here instead of replacing them. Each ray is a new object but keeps
// its source's mUID.
void RayCaster::CopyFrom(const RayCaster& other)
{
    for (const Ray* source : other.mRays)
    {
        Ray* ray = Factory::Instance()->Create<Ray>();
        ray->mUID = source->mUID;
        ray->name = source->name;
        ray->enabled = source->enabled;
        ray->DrawInGame = source->DrawInGame;
        ray->mOrigin = source->mOrigin;
        ray->mLength = source->mLength;
        ray->mOrientation = source->mOrientation;
        // The source's transform dies with its object; AddRay or Initialize binds this owner's.
        ray->mTransform = nullptr;
        AddRay(ray);
    }
}

void RayCaster::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    if (mRays.empty())
        return;
    nlohmann::json rays = nlohmann::json::array();
    for (const Ray* ray : mRays)
    {
        nlohmann::json entry = nlohmann::json::object();
        ray->ToJson(entry);
        rays.push_back(std::move(entry));
    }
    j["rays"] = std::move(rays);
}

void RayCaster::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    if (!j.is_object())
        return;
    auto rays = j.find("rays");
    // Rays are read only into an empty list, so loading again into a filled component adds no
    // duplicates and keeps the present rays.
    if (rays == j.end() || !mRays.empty())
        return;
    if (!rays->is_array())
    {
        Console::Instance()->Print("RayCaster %s: \"rays\" is not a list; no ray read\n", name.c_str());
        return;
    }
    for (size_t i = 0; i < rays->size(); ++i)
    {
        const nlohmann::json& entry = (*rays)[i];
        // An object without a name is passed over silently; other malformed entries get a console
        // line.
        if (entry.is_object() && !entry.contains("name"))
            continue;
        if (!entry.is_object() || !entry["name"].is_string())
        {
            Console::Instance()->Print("RayCaster %s: ray %zu skipped: not an object with a text \"name\"\n",
                                       name.c_str(), i);
            continue;
        }
        // Added before it is read: if a value of the wrong type throws, the ray is already in the
        // list and is freed with it.
        AddRay(Factory::Instance()->Create<Ray>())->FromJson(entry);
    }
}

bool RayCaster::Edit()
{
    // An object of another type becomes null in the cast, and AddRay ignores null.
    if (ImGui::Button("AddRay"))
        AddRay(dynamic_cast<Ray*>(Factory::Instance()->Create("Ray")));

    bool result = false;
    // Deleted after the walk, which must never meet a freed ray.
    std::vector<Ray*> doomed;
    WindowLayout::PlaceNext("RaysMenu");
    ImGui::Begin("RaysMenu");
    for (Ray* ray : mRays)
    {
        if (!ray->mTransform)
            if (TransformComponent* transform = OwnerTransform(mOwner))
                ray->mTransform = transform;
        if (Settings::Instance()->mDebugDraw)
            ray->DrawDebug();
        // Identified by address, so rays sharing a name keep separate widgets.
        ImGui::PushID(ray);
        if (ImGui::CollapsingHeader(ray->name.c_str()))
        {
            bool changed = ray->Edit();
            // All rows share one buffer, which is cleared after a rename so the next one starts
            // blank. It holds at most 63 bytes of text and the terminator.
            if (InputTextWithApply("RenameRay", mRenameBuffer))
            {
                ray->name = mRenameBuffer;
                std::memset(mRenameBuffer, 0, sizeof mRenameBuffer);
            }
            if (ImGui::Button("Delete"))
            {
                doomed.push_back(ray);
                changed = true;
            }
            result = changed;
        }
        ImGui::PopID();
    }
    ImGui::End();
    for (Ray* ray : doomed)
        RemoveRay(ray);
    return result;
}
