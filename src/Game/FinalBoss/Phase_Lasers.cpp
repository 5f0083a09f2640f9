/*
 * Runs a beam hazard beside the base waves as a state machine held in four flags. A cycle goes
 * from armed to warning, growing, staying and narrowing, then back to armed. UpdateBeams tests the
 * flags in a fixed order and handles one state per frame. The pattern picked when the armed wait
 * ends decides which beams the helpers touch until the next pick. The current width is not stored
 * in the phase but read back from the first beam's transform.
 */
#include "Game/FinalBoss/Phase_Lasers.h"

#include <cmath>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/FinalBoss/FinalBossManager.h"
#include "Physics/Collider.h"
#include "Platform/Random.h"
#include "Space/Space.h"

namespace
{
constexpr size_t kBeamCount = 3;
constexpr float kSmoothing = 0.2f;
constexpr float kSnap = 0.1f;

TransformComponent* TransformOf(GameObject* object)
{
    return object ? object->GetComponent<TransformComponent>() : nullptr;
}
} // namespace

void Phase_Lasers::Initialize()
{
    Phase::Initialize();
    if (!mManager)
        return;
    const std::vector<glm::vec3>& platforms = mManager->GetPlatformPositions();
    // The loops below index platforms 0 to 2 without further checks.
    if (platforms.size() < kBeamCount)
    {
        Console::Instance()->Print("%s: %zu platforms, three are needed; the beams stay off.\n", mName.c_str(),
                                   platforms.size());
        return;
    }
    for (size_t i = 0; i < kBeamCount; ++i)
    {
        GameObject* beam = SpawnFromFile(kBeamArchetype);
        if (!beam)
            continue;
        beam->SetEnabled(false);
        if (TransformComponent* transform = TransformOf(beam))
        {
            // Zero width lets the first growth start from nothing.
            transform->SetWorldScale({0.0f, kBeamHeight});
            transform->SetWorldPosition({platforms[i].x, platforms[i].y, kBeamDepth});
        }
        mBeams.emplace_back(beam);
    }
    // A marker that cannot be made leaves this list shorter, which is why its users compare the
    // index with its size.
    for (size_t i = 0; i < kBeamCount; ++i)
        if (GameObject* marker = Spawn(kMarkerArchetype, {platforms[i].x, platforms[i].y + kTurretMarkerHeight, kMarkerDepth}))
        {
            marker->SetEnabled(false);
            mBeamMarkers.emplace_back(marker);
        }
    // The patterns name beams 0 to 2: without all three the hazard stays off.
    if (mBeams.size() != kBeamCount)
        DestroyAll(mBeams);
}

std::vector<size_t> Phase_Lasers::PatternBeams() const
{
    // An empty pattern turns the loops of the callers into no-ops and makes FirstPatternWidth
    // return 0.
    if (mBeams.size() < kBeamCount)
        return {};
    return mPattern == 1 ? std::vector<size_t>{0, 2} : std::vector<size_t>{1};
}

// One beam can speak for the whole pattern because SetPatternWidth gives all its beams the same
// width.
float Phase_Lasers::FirstPatternWidth() const
{
    const std::vector<size_t> beams = PatternBeams();
    const TransformComponent* transform = beams.empty() ? nullptr : TransformOf(Get(mBeams[beams.front()]));
    return transform ? transform->GetWorldScale().x : 0.0f;
}

void Phase_Lasers::SetPatternWidth(float width)
{
    for (size_t i : PatternBeams())
        if (TransformComponent* transform = TransformOf(Get(mBeams[i])))
            transform->SetWorldScale({width, transform->GetWorldScale().y});
}

void Phase_Lasers::SetPatternIgnored(bool ignored)
{
    for (size_t i : PatternBeams())
        if (GameObject* beam = Get(mBeams[i]))
            if (auto* collider = beam->GetComponent<Collider>())
                collider->SetIgnored(ignored);
}

void Phase_Lasers::Update()
{
    Phase::Update();
    // Initialize leaves either all three beams or none, so this also skips a hazard that is off.
    if (mBeams.size() == kBeamCount)
        UpdateBeams();
}

void Phase_Lasers::UpdateBeams()
{
    // Tested before growing because mGrowing is already true during the warning; in the other
    // order the beams would widen before they are shown.
    if (mWarning)
    {
        if (!(mAdviseTimer > mAdviseTime))
        {
            mAdviseTimer += FrameTime();
            return;
        }
        for (size_t i : PatternBeams())
        {
            if (i < mBeamMarkers.size())
                SetEnabled(mBeamMarkers[i], false);
            SetEnabled(mBeams[i], true);
        }
        mWarning = false;
        mAdviseTimer = 0.0f;
        return;
    }
    if (mStaying)
    {
        if (!(mStayTimer > mStayTime))
            mStayTimer += FrameTime();
        else
        {
            // With mStaying and mGrowing both false, the next frame falls through to the narrowing
            // step at the end.
            mStaying = false;
            mStayTimer = 0.0f;
        }
        return;
    }
    // Tested before mGrowing, which is also true while the hazard waits.
    if (mArmed)
    {
        if (!(mCycleTimer > mInterval))
        {
            mCycleTimer += FrameTime();
            return;
        }
        // 1 picks the two outer beams, 0 the middle one.
        mPattern = Random::Next() % 2;
        mArmed = false;
        mGrowing = true;
        mStaying = false;
        mWarning = true;
        // The beam's components see it switched on and off: during the warning only the markers show.
        for (size_t i : PatternBeams())
        {
            SetEnabled(mBeams[i], true);
            if (i < mBeamMarkers.size())
                SetEnabled(mBeamMarkers[i], true);
            // The collider is ignored from here through the widening, until the growing step
            // reaches full width.
            if (GameObject* beam = Get(mBeams[i]))
                if (auto* collider = beam->GetComponent<Collider>())
                    collider->SetIgnored(true);
            SetEnabled(mBeams[i], false);
        }
        return;
    }
    if (mGrowing)
    {
        // Each frame covers a fifth of the remaining distance: for a full width of 100 the beam
        // goes 0, 20, 36, 48.8. No frame time enters, so the speed depends on the frame rate.
        const float width = (1.0f - kSmoothing) * FirstPatternWidth() + kSmoothing * mFullWidth;
        SetPatternWidth(width);
        // The smoothing only creeps toward its goal, so the last 0.1 is jumped. From 0 to 100 that
        // takes 31 frames.
        if (std::fabs(mFullWidth - width) < kSnap)
        {
            SetPatternWidth(mFullWidth);
            mGrowing = false;
            // The beams start to collide only now, at their full width.
            SetPatternIgnored(false);
            mStaying = true;
        }
        return;
    }
    // Reached when no other state holds: the beams narrow by a fifth per frame, 100, 80, 64. Their
    // colliders are not ignored again until the next warning.
    const float width = (1.0f - kSmoothing) * FirstPatternWidth();
    SetPatternWidth(width);
    if (std::fabs(width) < kSnap)
    {
        SetPatternWidth(0.0f);
        // Waiting resumes, with mGrowing set ahead so that the beams widen after the next warning.
        mArmed = true;
        mGrowing = true;
        mCycleTimer = 0.0f;
        // mPattern has not changed since the cycle began, so these are the same beams that were
        // switched on.
        for (size_t i : PatternBeams())
            SetEnabled(mBeams[i], false);
        mStaying = false;
        mWarning = false;
    }
}

void Phase_Lasers::End()
{
    // Only visibility changes here; the flags, timers and widths keep their values.
    SetAllEnabled(mBeams, false);
    SetAllEnabled(mBeamMarkers, false);
}

void Phase_Lasers::Cleanup()
{
    Phase::Cleanup();
    DestroyAll(mBeams);
    DestroyAll(mBeamMarkers);
}

void Phase_Lasers::ToJson(nlohmann::json& j) const
{
    Phase::ToJson(j);
    j["max_width"] = static_cast<double>(mFullWidth);
    j["time_between_lasers"] = static_cast<double>(mInterval);
    j["time_of_stay"] = static_cast<double>(mStayTime);
    j["advise_time"] = static_cast<double>(mAdviseTime);
}

void Phase_Lasers::FromJson(const nlohmann::json& j)
{
    Phase::FromJson(j);
    JsonFields::ReadFloat(j, "max_width", mFullWidth, mName.c_str());
    JsonFields::ReadFloat(j, "time_between_lasers", mInterval, mName.c_str());
    JsonFields::ReadFloat(j, "time_of_stay", mStayTime, mName.c_str());
    JsonFields::ReadFloat(j, "advise_time", mAdviseTime, mName.c_str());
}

void Phase_Lasers::Edit()
{
    ImGui::Text("%s", mName.c_str());
    Phase::Edit();
    ImGui::SliderFloat("Width of appearance", &mFullWidth, 0.0f, 1000.0f, "%.3f");
    ImGui::SliderFloat("Time Between Lasers", &mInterval, 0.0f, 5.0f, "%.3f");
    ImGui::SliderFloat("Time Lasers staying", &mStayTime, 0.0f, 5.0f, "%.3f");
    ImGui::SliderFloat("Advise time", &mAdviseTime, 0.0f, 5.0f, "%.3f");
    // The box previews the full beam width at the arena centre, not at the platforms, and in whole
    // units.
    if (Space* space = GetSpace())
        space->DrawDebugBox(GetCentre(), static_cast<int32_t>(mFullWidth), static_cast<int32_t>(kBeamHeight),
                            glm::vec4(0, 0, 0, 1));
}
