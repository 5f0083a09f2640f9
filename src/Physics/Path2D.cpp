/*
 * Moves the owner back and forth along a line of timed points. In Update the timer runs up or down
 * by the frame time, PositionAt turns it into a place on the path, and that goes to the owner's
 * transform. Points come from JSON, from the source of a clone or from the panel in Edit, which
 * also draws the path. The timer and direction belong to one running object: Initialize resets
 * them and CloneComponent does not pass them on.
 */
#include "Physics/Path2D.h"

#include <algorithm>
#include <string>

#include <SDL2/SDL_scancode.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/WindowLayout.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Graphics/RenderManager.h"
#include "Physics/PointArrays.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
const glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// The mouse through the editor camera, as the editor's picking sees it.
glm::vec2 EditorMouseWorld()
{
    RenderManager* renderer = RenderManager::Instance();
    const glm::vec2 mouse = InputManager::Instance()->GetMousePosition();
    return glm::vec2(renderer->EditorViewToWorld(renderer->NdcToEditorView(ScreenToNdc(glm::vec3(mouse, 0.0f)))));
}
} // namespace

void Path2D::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    // The time travels as w beside x, y and z; FromJson unpacks it the same way under the same
    // key, so both must change together.
    std::vector<glm::vec4> points;
    for (const PathPoint& point : mPoints)
        points.emplace_back(point.x, point.y, point.z, point.time);
    PointArrays::Write(j, points, "time");
}

void Path2D::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    std::vector<glm::vec4> points;
    // A failed read leaves the present points in place; the clear comes only after success, so
    // loading replaces the path instead of adding to it.
    if (!PointArrays::Read(j, "time", "Path2D \"" + name + "\"", points))
        return;
    mPoints.clear();
    for (const glm::vec4& p : points)
    {
        AddPoint(p.w, glm::vec3(p));
        // The next point added with the mouse continues after the last one read.
        mNextPointTime = p.w;
    }
}

void Path2D::Initialize()
{
    LogicComponent::Initialize();
    mTimer = 0.0f;
    mReturning = false;
}

IComp* Path2D::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<Path2D>();
    copy->mPoints = mPoints;
    copy->mNextPointTime = mNextPointTime;
    return copy;
}

void Path2D::AddPoint(float time, const glm::vec3& position)
{
    mPoints.push_back({time, position.x, position.y, position.z});
}

glm::vec3 Path2D::PositionAt(float t) const
{
    const PathPoint& first = mPoints.front();
    const PathPoint& last = mPoints.back();
    if (t <= 0.0f)
        return {first.x, first.y, first.z};
    if (t > last.time)
        return {last.x, last.y, last.z};
    for (size_t i = 0; i + 1 < mPoints.size(); ++i)
    {
        const PathPoint& a = mPoints[i];
        const PathPoint& b = mPoints[i + 1];
        if (!(a.time <= t && t <= b.time))
            continue;
        // Two points at one time would divide 0 by 0: the later one stands.
        const float span = b.time - a.time;
        const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
        return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), 0.0f};
    }
    // Times out of order or not starting at 0: the last point not after the timer, else the first.
    for (size_t i = mPoints.size(); i-- > 0;)
        if (mPoints[i].time <= t)
            return {mPoints[i].x, mPoints[i].y, mPoints[i].z};
    return {first.x, first.y, first.z};
}

void Path2D::Update()
{
    // Besides leaving a single point unmoved, this keeps PositionAt away from an empty list.
    if (mPoints.size() < 2)
        return;
    const float dt = static_cast<float>(FRC::Instance()->GetDeltaTime());
    mTimer += mReturning ? -dt : dt;
    const glm::vec3 position = PositionAt(mTimer);
    if (mOwner)
        if (auto* transform = mOwner->GetComponent<TransformComponent>())
            transform->SetWorldPosition(position);
    // The overshoot is kept at this end: with a last time of 2, a timer of 2.1 shows the last
    // point and then counts down from 2.1. At the start it is cut to 0.
    if (mTimer >= mPoints.back().time && !mReturning)
        mReturning = true;
    if (mTimer <= 0.0f)
    {
        mTimer = 0.0f;
        mReturning = false;
    }
}

// True when a point was added or a field was let go after a change, so a drag still in progress
// does not count.
bool Path2D::Edit()
{
    bool ended = false;
    if (Space* first = Scene::Instance()->GetFirstSpace())
    {
        for (size_t i = 0; i + 1 < mPoints.size(); ++i)
            first->DrawDebugLine({mPoints[i].x, mPoints[i].y, mPoints[i].z},
                                 {mPoints[i + 1].x, mPoints[i + 1].y, mPoints[i + 1].z}, kBlue);
        for (const PathPoint& point : mPoints)
            first->DrawDebugCircle(glm::vec3(point.x, point.y, point.z), 5.0f, kBlue);
    }
    const glm::vec2 mouse = EditorMouseWorld();

    ImGui::TextDisabled("(?)");
    if (ImGui::IsItemHovered())
    {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35.0f);
        ImGui::TextUnformatted("Press left_shit + left_click to create a new point.");
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    ImGui::SameLine();
    if (ImGui::CollapsingHeader("Add Points"))
    {
        const InputManager& input = *InputManager::Instance();
        if (input.IsKeyHeld(SDL_SCANCODE_LSHIFT) && input.IsMouseHeld(1))
        {
            AddPoint(mNextPointTime, {mouse.x, mouse.y, 0.0f});
            mNextPointTime += 1.0f;
            ended = true;
        }
    }

    WindowLayout::PlaceNext("List of points");
    if (ImGui::Begin("List of points"))
    {
        for (size_t i = 0; i < mPoints.size(); ++i)
        {
            // The X, Y and Time labels repeat for every point; the index keeps their ImGui ids
            // apart.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::CollapsingHeader(std::to_string(i).c_str()))
            {
                ImGui::DragFloat("X", &mPoints[i].x, 1.0f, 0.0f, 0.0f, "%.3f");
                ended |= ImGui::IsItemDeactivatedAfterEdit();
                ImGui::DragFloat("Y", &mPoints[i].y, 1.0f, 0.0f, 0.0f, "%.3f");
                ended |= ImGui::IsItemDeactivatedAfterEdit();
                // The slider begins at the previous point's time, so dragging cannot put a point
                // before its predecessor; the first point has none and gets no slider.
                if (i > 0)
                {
                    ImGui::SliderFloat("Time", &mPoints[i].time, mPoints[i - 1].time, 100.0f, "%.3f");
                    ended |= ImGui::IsItemDeactivatedAfterEdit();
                }
            }
            ImGui::PopID();
        }
    }
    // Runs even when Begin answers false, since ImGui wants the pair closed for a collapsed window
    // too.
    ImGui::End();
    return ended;
}
