/*
 * Keeps a list of control points, evaluates a smooth curve through the inner ones and moves a
 * camera along it by distance travelled. Edit changes the points and has ComputeLengths store a
 * length per piece and a total. Update does not measure anything itself: it relies on those stored
 * lengths, letting ParameterAt turn the shared playback distance into a curve parameter and
 * GetPoint turn that into a position. The first space of the scene receives the debug drawing and
 * is searched for the camera.
 */
#include "Physics/SplineComp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL2/SDL_scancode.h>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/WindowLayout.h"
#include "Engine/BrainComponent.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraMachine.h"
#include "Physics/PointArrays.h"
#include "Graphics/RenderManager.h"
#include "Space/Scene.h"
#include "Space/Space.h"

bool SplineComp::sSplinePlaying = false;
float SplineComp::sSplineDistance = 0.0f;

namespace
{
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr float kPickRadius = 5.0f;
constexpr int kLengthSamples = 101;

// The mouse through the editor camera, as the editor's picking sees it.
glm::vec2 EditorMouseWorld()
{
    RenderManager* renderer = RenderManager::Instance();
    const glm::vec2 mouse = InputManager::Instance()->GetMousePosition();
    return glm::vec2(renderer->EditorViewToWorld(renderer->NdcToEditorView(ScreenToNdc(glm::vec3(mouse, 0.0f)))));
}

// Each lookup may come back empty, and the dynamic_cast gives null for a machine of another type.
// On null, Update moves no camera but still advances the distance.
TransformComponent* PlaybackCamera()
{
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* camera = first ? first->FindObjectByName("Camera") : nullptr;
    auto* brain = camera ? camera->GetComponent<BrainComponent>() : nullptr;
    auto* machine = brain ? dynamic_cast<CameraMachine*>(brain->FindMachine("CameraMachine")) : nullptr;
    return machine ? machine->mCameraTransform : nullptr;
}
} // namespace

void SplineComp::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["Total Length: "] = static_cast<double>(mTotalLength);
    std::vector<glm::vec4> points;
    for (const SplinePoint& point : mPoints)
        points.emplace_back(point.x, point.y, point.z, point.length);
    PointArrays::Write(j, points, "Distance");
}

void SplineComp::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    if (!j.is_object())
        return;
    if (auto it = j.find("Total Length: "); it != j.end())
        mTotalLength = it->get<float>();
    // Read into a local list first, so a failed read keeps the current points and selection.
    std::vector<glm::vec4> points;
    if (!PointArrays::Read(j, "Distance", "SplineComp \"" + name + "\"", points))
        return;
    mPoints.clear();
    mSelected = -1;
    for (const glm::vec4& p : points)
        mPoints.push_back({p.x, p.y, p.z, p.w});
}

IComp* SplineComp::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<SplineComp>();
    copy->mPoints = mPoints;
    copy->mTotalLength = mTotalLength;
    return copy;
}

void SplineComp::AddPoint(const glm::vec3& position)
{
    mPoints.push_back({position.x, position.y, position.z, 0.0f});
}

glm::vec3 SplineComp::GetPoint(float param) const
{
    const int32_t pieces = GetPieceCount();
    if (pieces == 0)
        return glm::vec3(0.0f);
    // Out of range (or NaN) would read points that do not exist.
    if (!(param >= 0.0f))
        param = 0.0f;
    const float end = static_cast<float>(pieces);
    // At param == end the floor below would give t = 0 on the last piece, which is its start; the
    // next float down gives t just under 1, which is its end.
    if (param >= end)
        param = std::nextafter(end, 0.0f);
    // With five points (two pieces), param 1.25 gives b = 1, i = 2 and t = 0.25: points 1 to 4 are
    // blended and the position lies on the piece from point 2 to point 3.
    const float b = std::floor(param);
    const int32_t i = std::min(static_cast<int32_t>(b) + 1, pieces);
    const float t = param - b;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The weights add up to 2 for each t, which the factor 0.5 below brings back to 1. At t = 0
    // just w1 is left and gives p1, at t = 1 just w2 and gives p2, so adjoining pieces meet in
    // their shared point.
    const float w0 = 2.0f * t2 - t3 - t;
    const float w1 = 3.0f * t3 - 5.0f * t2 + 2.0f;
    const float w2 = 4.0f * t2 - 3.0f * t3 + t;
    const float w3 = t3 - t2;
    const SplinePoint& p0 = mPoints[i - 1];
    const SplinePoint& p1 = mPoints[i];
    const SplinePoint& p2 = mPoints[i + 1];
    const SplinePoint& p3 = mPoints[i + 2];
    return {0.5f * (w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x),
            0.5f * (w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y), 0.0f};
}

void SplineComp::ComputeLengths()
{
    const int32_t pieces = GetPieceCount();
    if (pieces == 0)
        return;
    float total = 0.0f;
    for (int32_t k = 0; k < pieces; ++k)
    {
        const float start = static_cast<float>(k);
        glm::vec3 previous = GetPoint(start);
        float length = 0.0f;
        // h is summed in single precision, so the last sample lies just below 1.
        int samples = 0;
        // The first sample falls on the start and adds nothing, so 101 samples make 100 chords.
        for (float h = 0.0f; h < 1.0f && samples < kLengthSamples; h += 0.01f, ++samples)
        {
            const glm::vec3 current = GetPoint(start + h);
            length += glm::distance(glm::vec2(previous), glm::vec2(current));
            previous = current;
        }
        // Kept on the point where the piece starts, so piece 0 is on point 1. The first point and
        // the last two start no piece and are not written.
        mPoints[k + 1].length = length;
        total += length;
    }
    mTotalLength = total;
}

void SplineComp::DrawCurve(float step, float end) const
{
    Space* first = Scene::Instance()->GetFirstSpace();
    if (!first || GetPieceCount() == 0)
        return;
    // Half of each step is drawn and half left out, which makes a dashed line: with step 0.02 the
    // first dash covers 0 to 0.01, the next 0.02 to 0.03.
    const float segment = step * 0.5f;
    for (float s = 0.0f; s < end; s += step)
        first->DrawDebugLine2D(glm::vec2(GetPoint(s)), glm::vec2(GetPoint(s + segment)), kRed);
}

// Walks the pieces from point 1, taking off each length until the remainder fits. With lengths 30
// and 50, distance 45 leaves 15 in the second piece and gives 15 / 50 + 1 = 1.3; distance 80 gives
// 2.0, which is the end and returns false.
bool SplineComp::ParameterAt(float distance, float& param) const
{
    const int32_t pieces = GetPieceCount();
    if (pieces == 0)
        return false;
    // Pieces of no length are stepped over (they would divide by zero) and the walk stops at the
    // last piece, whatever the stored total says.
    float d = distance;
    int32_t k = 1;
    while (k < pieces && (mPoints[k].length <= 0.0f || d > mPoints[k].length))
    {
        d -= std::max(mPoints[k].length, 0.0f);
        ++k;
    }
    const float length = mPoints[k].length;
    // Written as a negation so that a NaN length is refused as well as a zero one.
    if (!(length > 0.0f))
        return false;
    param = d / length + static_cast<float>(k - 1);
    return param < static_cast<float>(pieces);
}

void SplineComp::Update()
{
    if (InputManager::Instance()->IsKeyPressed(SDL_SCANCODE_M))
        sSplinePlaying = true;
    if (!sSplinePlaying)
        return;
    const int32_t pieces = GetPieceCount();
    if (pieces > 0)
        DrawCurve(0.02f, static_cast<float>(pieces) - 0.01f);
    // With one spline of total 12, the camera is placed at distances 0, 5 and 10; at 15 the frame
    // just rewinds and leaves the camera where it was.
    if (sSplineDistance >= mTotalLength)
    {
        sSplineDistance = 0.0f;
        return;
    }
    float param = 0.0f;
    if (!ParameterAt(sSplineDistance, param))
    {
        // The curve ended before the stored total (it does not match the points): start again, as
        // at the total, rather than stand still for ever.
        sSplineDistance = 0.0f;
        return;
    }
    glm::vec3 p = GetPoint(param);
    if (Space* first = Scene::Instance()->GetFirstSpace())
        first->DrawDebugCircle(p, kPickRadius, kRed);
    p.z = kCameraDepth;
    if (TransformComponent* camera = PlaybackCamera())
        camera->SetWorldPosition(p);
    sSplineDistance += kPlaybackStep;
}

bool SplineComp::Edit()
{
    bool ended = false;
    const glm::vec2 mouse = EditorMouseWorld();
    const InputManager& input = *InputManager::Instance();
    const bool leftPressed = input.IsMousePressed(1);
    Space* first = Scene::Instance()->GetFirstSpace();
    for (size_t i = 0; i < mPoints.size(); ++i)
    {
        const glm::vec3 at(mPoints[i].x, mPoints[i].y, mPoints[i].z);
        if (first)
            first->DrawDebugCircle(at, kPickRadius, static_cast<int32_t>(i) == mSelected ? kRed : kBlue);
        const glm::vec2 offset = glm::vec2(at) - mouse;
        // Compares squares: an offset of (3, 4) gives 25 and still counts as a hit. Where circles
        // overlap, the highest index wins because the loop goes on.
        if (leftPressed && glm::dot(offset, offset) <= kPickRadius * kPickRadius)
            mSelected = static_cast<int32_t>(i);
    }
    if (mSelected >= 0 && mSelected < static_cast<int32_t>(mPoints.size()) && input.IsKeyHeld(SDL_SCANCODE_LCTRL) &&
        input.IsMouseHeld(3))
    {
        mPoints[mSelected].x = mouse.x;
        mPoints[mSelected].y = mouse.y;
        mPoints[mSelected].z = 0.0f;
    }
    if (input.IsKeyHeld(SDL_SCANCODE_LSHIFT) && leftPressed)
    {
        // Taken before the push, so it is the index the new point will get.
        mSelected = static_cast<int32_t>(mPoints.size());
        AddPoint({mouse.x, mouse.y, 0.0f});
        ended = true;
    }
    if (const int32_t pieces = GetPieceCount(); pieces > 0)
    {
        ComputeLengths();
        DrawCurve(0.002f, static_cast<float>(pieces) - 0.001f);
    }
    WindowLayout::PlaceNext("List of points");
    if (ImGui::Begin("List of points"))
    {
        for (size_t i = 0; i < mPoints.size(); ++i)
        {
            // The X and Y labels repeat for each open point; the pushed id keeps their widgets
            // apart.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::CollapsingHeader(std::to_string(i).c_str()))
            {
                mSelected = static_cast<int32_t>(i);
                ImGui::DragFloat("X", &mPoints[i].x, 1.0f, 0.0f, 0.0f, "%.3f");
                ended |= ImGui::IsItemDeactivatedAfterEdit();
                ImGui::DragFloat("Y", &mPoints[i].y, 1.0f, 0.0f, 0.0f, "%.3f");
                ended |= ImGui::IsItemDeactivatedAfterEdit();
                ImGui::Text("Length is %f", static_cast<double>(mPoints[i].length));
            }
            ImGui::PopID();
        }
    }
    // ImGui needs End even when Begin returned false.
    ImGui::End();
    return ended;
}
