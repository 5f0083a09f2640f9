/*
 * Keeps a ray relative to a transform, with its saving, loading and inspector rows. GetWorldRay
 * turns the stored offset and angle into a world start and direction, and the debug line and both
 * casts go through it. Without a transform nothing is drawn and the casts answer -1.
 */
#include "Physics/Ray.h"

#include <cmath>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Engine/TransformComponent.h"
#include "Physics/RayCast.h"
#include "Space/Scene.h"
#include "Space/Space.h"

// The transform is not written; the ray caster binds it again from its owner.
void Ray::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["mOrigin"] = {static_cast<double>(mOrigin.x), static_cast<double>(mOrigin.y)};
    j["mLength"] = static_cast<double>(mLength);
    j["mOrientation"] = static_cast<double>(mOrientation);
    j["DrawInGame"] = DrawInGame;
}

// Each key is optional and a missing one keeps the present value. A value of the wrong type
// throws, with the fields before it already changed.
void Ray::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    if (!j.is_object())
        return;
    if (auto it = j.find("mOrigin"); it != j.end() && it->is_array() && it->size() >= 2)
        mOrigin = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    if (auto it = j.find("mLength"); it != j.end())
        mLength = it->get<float>();
    if (auto it = j.find("mOrientation"); it != j.end())
        mOrientation = it->get<float>();
    if (auto it = j.find("DrawInGame"); it != j.end())
        DrawInGame = it->get<bool>();
}

bool Ray::Edit()
{
    bool ended = false;
    ImGui::Checkbox("DrawInGame", &DrawInGame);

    ImGui::TextUnformatted("mOrigin");
    ImGui::PushID("mOrigin");
    ImGui::Columns(2, "mOrigin", false);
    // Equal limits of 0 leave the drag unbounded in ImGui.
    ImGui::DragFloat("X", &mOrigin.x, 1.0f, 0.0f, 0.0f, "%.3f");
    // Asks about the item submitted last, so it must directly follow its widget.
    ended |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::NextColumn();
    ImGui::DragFloat("Y", &mOrigin.y, 1.0f, 0.0f, 0.0f, "%.3f");
    ended |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::Columns(1);
    ImGui::Separator();
    ImGui::PopID();

    ImGui::TextUnformatted("mDirection");
    ImGui::PushID("mDirection");
    ImGui::SliderFloat("Rotation", &mOrientation, 0.0f, 6.28f, "%.3f");
    ended |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::Separator();
    ImGui::PopID();

    ImGui::DragFloat("mLength", &mLength, 1.0f, 0.0f, 0.0f, "%.3f");
    ended |= ImGui::IsItemDeactivatedAfterEdit();
    return ended;
}

// With the transform at (10, 5), mOrigin (2, 0) and a summed angle of 0, start is (12, 5) and
// direction (1, 0). Turning the transform by a quarter turn makes the direction about (0, 1) but
// leaves start at (12, 5).
bool Ray::GetWorldRay(glm::vec2& start, glm::vec2& direction) const
{
    if (!mTransform)
        return false;
    const glm::vec3& position = mTransform->GetWorldPosition();
    start = {position.x + mOrigin.x, position.y + mOrigin.y};
    const float angle = mTransform->GetWorldAngle() + mOrientation;
    direction = {std::cos(angle), std::sin(angle)};
    return true;
}

void Ray::DrawDebug() const
{
    glm::vec2 start, direction;
    Space* space = Scene::Instance()->GetFirstSpace();
    if (!space || !GetWorldRay(start, direction))
        return;
    space->DrawDebugLine2D(start, start + mLength * direction, {1.0f, 0.0f, 0.0f, 1.0f});
}

// Without a transform hit is not written.
float Ray::CastBox(const TransformData& box, glm::vec2* hit) const
{
    glm::vec2 start, direction;
    if (!GetWorldRay(start, direction))
        return -1.0f;
    return RayVsBox(start, direction, box, hit);
}

float Ray::CastCircle(const glm::vec2& centre, float radius, glm::vec2* hit) const
{
    glm::vec2 start, direction;
    if (!GetWorldRay(start, direction))
        return -1.0f;
    return RayVsCircle(start, direction, centre, radius, hit);
}
