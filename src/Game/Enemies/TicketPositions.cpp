/*
 * Keeps the list of points where enemies are placed, with its JSON form, its debug drawing and its
 * inspector. The count and the list are separate: Resize sets them together, but ReadPositions
 * changes the list alone, so they can differ after loading. The countedOnly flag decides whether
 * Draw stops at the count or shows the whole list.
 */
#include "Game/Enemies/TicketPositions.h"

#include <algorithm>
#include <string>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/BrainComponent.h"
#include "Engine/Console.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Space/Space.h"

namespace
{
const glm::vec4 kOrange{1.0f, 0.5f, 0.0f, 1.0f};
const glm::vec4 kYellow{1.0f, 1.0f, 0.0f, 1.0f};
} // namespace

void TicketPositions::WritePositions(nlohmann::json& j, bool nullWhenEmpty) const
{
    // An empty list is written as null or as an empty array, as the caller asks; ReadPositions
    // takes either without a message.
    if (mPositions.empty() && nullWhenEmpty)
    {
        j["positions"] = nullptr;
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const glm::vec2& position : mPositions)
        list.push_back({{"X", static_cast<double>(position.x)}, {"Y", static_cast<double>(position.y)}});
    j["positions"] = list;
}

void TicketPositions::ReadPositions(const nlohmann::json& j, const char* owner)
{
    // A missing key keeps the current points, while a present one replaces them, even if its value
    // is unusable.
    auto it = j.find("positions");
    if (it == j.end())
        return;
    mPositions.clear();
    if (!it->is_array())
    {
        if (!it->is_null())
            Console::Instance()->Print("%s: \"positions\" is not a list; no enemies are placed.\n", owner);
        return;
    }
    size_t skipped = 0;
    for (const nlohmann::json& entry : *it)
    {
        // The order matters: reading a missing key from a const json object is undefined, so
        // contains has to come before the type checks.
        const bool numeric = entry.is_object() && entry.contains("X") && entry.contains("Y") &&
                             entry["X"].is_number() && entry["Y"].is_number();
        if (!numeric)
        {
            // Later points move up: if the second of three entries is bad, the third ends at index
            // 1.
            ++skipped;
            continue;
        }
        mPositions.emplace_back(entry["X"].get<float>(), entry["Y"].get<float>());
    }
    if (skipped)
        Console::Instance()->Print("%s: %zu \"positions\" entries without numeric \"X\" and \"Y\" were skipped.\n", owner,
                                   skipped);
}

StateMachine* TicketPositions::SpawnMember(const char* archetype, const char* machineName, Space* space,
                                           const glm::vec2& position)
{
    GameObject* spawned = InstantiateArchetype(archetype, space, {position.x, position.y, 0.0f});
    auto* brain = spawned ? spawned->GetComponent<BrainComponent>() : nullptr;
    // The result is null when the archetype gives no object or the object has no brain.
    return brain ? brain->FindMachine(machineName) : nullptr;
}

void TicketPositions::Resize(int count, const glm::vec2& grownWith)
{
    mNumberOfEnemies = std::clamp(count, 0, kMaxEnemies);
    // Existing points keep their places. Growing from 2 to 4 appends two copies of grownWith, and
    // shrinking drops points from the end.
    mPositions.resize(static_cast<size_t>(mNumberOfEnemies), grownWith);
}

void TicketPositions::Draw(Space* space, const TransformComponent* own, float scapeRange, bool forced,
                           bool countedOnly) const
{
    if (!space || (!forced && !Settings::Instance()->mDebugDraw))
        return;
    // A negative count is raised to 0 before the cast, which would otherwise make it huge. Five
    // points with a count of 3 draw three boxes.
    const size_t count = countedOnly ? std::min(mPositions.size(), static_cast<size_t>(std::max(mNumberOfEnemies, 0)))
                                     : mPositions.size();
    for (size_t i = 0; i < count; ++i)
        space->DrawDebugBox(glm::vec3(mPositions[i], 0.0f), 50, 50, kOrange);
    if (!own)
        return;
    const glm::vec3& p = own->GetWorldPosition();
    for (float y : {p.y + scapeRange, p.y - scapeRange})
        space->DrawDebugLine({p.x - 200.0f, y, 0.0f}, {p.x + 200.0f, y, 0.0f}, kYellow);
}

bool TicketPositions::Edit(float& scapeRange, float* deactivationTime, const TransformComponent* own, Space* space,
                          bool countedOnly)
{
    bool edited = false;
    ImGui::DragFloat("Scape Range", &scapeRange, 1.0f, 0.0f, 0.0f, "%.3f");
    if (deactivationTime)
        ImGui::DragFloat("Deactivation Time", deactivationTime, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragInt("Number Of Enemies", &mNumberOfEnemies, 1.0f, 0, kMaxEnemies, "%d");
    // The list is resized when the edit ends and not during the drag, so passing through 1 on the
    // way from 5 to 6 loses no points.
    if (ImGui::IsItemDeactivatedAfterEdit())
    {
        const glm::vec3 at = own ? own->GetWorldPosition() : glm::vec3(0.0f);
        Resize(mNumberOfEnemies, {at.x, at.y});
        edited = true;
    }
    if (ImGui::TreeNode("My Enemies:"))
    {
        for (size_t i = 0; i < mPositions.size(); ++i)
        {
            // The X and Y labels are the same for every point, so the index is needed to give each
            // field its own ImGui id.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::CollapsingHeader(std::to_string(i + 1).c_str()))
            {
                ImGui::DragFloat("X:", &mPositions[i].x, 1.0f);
                ImGui::DragFloat("Y:", &mPositions[i].y, 1.0f);
            }
            ImGui::PopID();
        }
        ImGui::TreePop();
        // Forced, so the boxes show with debug drawing off; the null transform leaves out the
        // escape lines, which are drawn below.
        Draw(space, nullptr, scapeRange, true, countedOnly);
    }
    if (own && space)
    {
        // The escape lines always show in the inspector.
        const glm::vec3& p = own->GetWorldPosition();
        for (float y : {p.y + scapeRange, p.y - scapeRange})
            space->DrawDebugLine({p.x - 200.0f, y, 0.0f}, {p.x + 200.0f, y, 0.0f}, kYellow);
    }
    return edited;
}
