/*
 * Runs a rock hazard beside the base waves. Initialize fills a pool of disabled rocks, and the
 * enabled flag alone then tells a falling rock from a free one. Update drops the first free rock
 * when the timer has run out and disables those that have reached the bottom, which frees them
 * again. The start and end heights are both measured from the arena centre.
 */
#include "Game/FinalBoss/Phase_FallingRocks.h"

#include <cstdint>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/FinalBoss/FinalBossManager.h"
#include "Platform/Random.h"
#include "Space/Space.h"

void Phase_FallingRocks::Initialize()
{
    Phase::Initialize();
    // A rock that cannot be made is left out, so the pool may hold fewer than five, or none.
    for (int i = 0; i < kPoolSize; ++i)
        if (GameObject* rock = SpawnFromFile(kRockArchetype))
        {
            rock->SetEnabled(false);
            mRocks.emplace_back(rock);
        }
}

void Phase_FallingRocks::Drop(const HeldObject& rock)
{
    GameObject* object = Get(rock);
    auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return;
    const glm::vec3 centre = GetCentre();
    // In 64 bits: a wide band must not overflow.
    const int64_t a = static_cast<int64_t>(centre.x - mWidth);
    const int64_t b = static_cast<int64_t>(centre.x + mWidth);
    // Both ends count, hence the +1: centre 100 and width 50 give 50 to 150, a span of 101. The
    // casts cut fractions toward zero.
    const int64_t span = b - a + 1;
    // The test keeps % away from a zero or negative divisor; a width of 0 normally gives span 1,
    // so x is a.
    const int64_t x = span > 0 ? a + Random::Next() % span : a;
    object->SetEnabled(true);
    transform->SetWorldPosition({static_cast<float>(x), centre.y + mHeight, kDepth});
}

void Phase_FallingRocks::Start()
{
    // The first rock falls at once instead of waiting out an interval.
    if (!mRocks.empty())
        Drop(mRocks.front());
}

void Phase_FallingRocks::Update()
{
    Phase::Update();
    // The timer must pass the interval, and the frame that drops adds no time: at 0.2 with frames
    // of 0.03, seven updates count to 0.21 and the eighth drops.
    if (!(mRockTimer > mInterval))
        mRockTimer += FrameTime();
    else
    {
        // All five falling: this drop is skipped.
        for (const HeldObject& rock : mRocks)
            if (GameObject* object = Get(rock); object && !object->IsEnabled())
            {
                Drop(rock);
                // One rock per interval, however many are free.
                break;
            }
        // Reset even when no rock was free, so a skipped drop waits a whole interval again.
        mRockTimer = 0.0f;
    }
    // The end height counts downward: centre y 0 and end height 300 put the bottom at -300.
    const float bottom = GetCentre().y - mEndHeight;
    for (const HeldObject& rock : mRocks)
    {
        GameObject* object = Get(rock);
        const auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
        if (transform && !(transform->GetWorldPosition().y > bottom))
            object->SetEnabled(false);
    }
}

void Phase_FallingRocks::End()
{
    // The rocks are only switched off here; they exist until Cleanup.
    SetAllEnabled(mRocks, false);
}

void Phase_FallingRocks::Cleanup()
{
    Phase::Cleanup();
    DestroyAll(mRocks);
}

void Phase_FallingRocks::ToJson(nlohmann::json& j) const
{
    Phase::ToJson(j);
    j["number_of_rocks"] = mNumberOfRocks;
    j["possible_width"] = static_cast<double>(mWidth);
    j["height"] = static_cast<double>(mHeight);
    j["end_height"] = static_cast<double>(mEndHeight);
    j["time_between_rocks"] = static_cast<double>(mInterval);
}

void Phase_FallingRocks::FromJson(const nlohmann::json& j)
{
    Phase::FromJson(j);
    JsonFields::ReadInt(j, "number_of_rocks", mNumberOfRocks, mName.c_str());
    JsonFields::ReadFloat(j, "possible_width", mWidth, mName.c_str());
    // A negative width would swap the two ends of the drop band.
    if (mWidth < 0.0f)
        mWidth = 0.0f;
    JsonFields::ReadFloat(j, "height", mHeight, mName.c_str());
    JsonFields::ReadFloat(j, "end_height", mEndHeight, mName.c_str());
    JsonFields::ReadFloat(j, "time_between_rocks", mInterval, mName.c_str());
}

void Phase_FallingRocks::Edit()
{
    ImGui::Text("%s", mName.c_str());
    Phase::Edit();
    ImGui::SliderInt("Number of Rocks", &mNumberOfRocks, 0, 100, "%d");
    ImGui::SliderFloat("Width of appearance", &mWidth, 0.0f, 1000.0f, "%.3f");
    ImGui::SliderFloat("Height", &mHeight, 0.0f, 1000.0f, "%.3f");
    ImGui::SliderFloat("Height of end", &mEndHeight, 0.0f, 1000.0f, "%.3f");
    ImGui::SliderFloat("Time between rocks", &mInterval, 0.0f, 5.0f, "%.3f");
    // The upper line shows where rocks appear, the lower where they are put away. mWidth is half
    // the band, so each line is twice that long.
    if (Space* space = GetSpace())
    {
        const glm::vec3 c = GetCentre();
        const glm::vec4 black(0, 0, 0, 1);
        space->DrawDebugLine2D({c.x - mWidth, c.y + mHeight}, {c.x + mWidth, c.y + mHeight}, black);
        space->DrawDebugLine2D({c.x - mWidth, c.y - mEndHeight}, {c.x + mWidth, c.y - mEndHeight}, black);
    }
}
