/*
 * Holds one life value that damage lowers and healing raises, and saves, loads, clones and edits
 * it.
 */
#include "Game/Player/Health.h"

#include <algorithm>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Game/Camera/JsonFields.h"

void Health::ToJson(nlohmann::json& j) const
{
    j["mHealth"] = static_cast<double>(mHealth);
    j["can_get_damaged"] = can_get_damaged;
}

void Health::FromJson(const nlohmann::json& j)
{
    JsonFields::ReadFloat(j, "mHealth", mHealth, "Health");
    JsonFields::ReadBool(j, "can_get_damaged", can_get_damaged, "Health");
}

IComp* Health::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<Health>();
    copy->CopyFrom(*this);
    return copy;
}

bool Health::Edit()
{
    ImGui::PushID(this);
    ImGui::DragFloat("Health", &mHealth, 0.2f, 0.0f, 0.0f, "%.3f");
    // DragFloat changes the life during the drag, but true is returned once, when the edit ends.
    const bool edited = ImGui::IsItemDeactivatedAfterEdit();
    ImGui::PopID();
    return edited;
}

void Health::Damage(float amount)
{
    if (can_get_damaged && amount >= 0.0f)
        mHealth -= amount;
}

void Health::Heal(float amount)
{
    // Without this return the min below would cut a life of 150 to 100. A life of 95 healed by 10
    // becomes 100.
    if (mHealth >= kMaxHeal)
        return;
    mHealth = std::min(mHealth + amount, kMaxHeal);
}
