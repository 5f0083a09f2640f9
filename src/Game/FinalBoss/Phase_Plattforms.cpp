/*
 * Runs a spike hazard beside the base waves. Initialize makes one spike per platform, and the same
 * index then names the platform, its spike and, for the first three, its marker. StartCycle picks
 * a platform at random and shows the warning; UpdateSpikes then raises that spike by its own
 * height and lowers it again before the next wait begins. Start and End only switch the objects on
 * and off, while Cleanup destroys them.
 */
#include "Game/FinalBoss/Phase_Plattforms.h"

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

namespace
{
constexpr size_t kPlatformsUsed = 3;
constexpr double kSmoothing = 0.2;
constexpr double kSnap = 0.1;
} // namespace

void Phase_Plattforms::Initialize()
{
    Phase::Initialize();
    if (!mManager)
        return;
    const std::vector<glm::vec3>& positions = mManager->GetPlatformPositions();
    // The smaller count keeps each spike index valid in the position list: five platforms with
    // four positions give four spikes.
    const size_t platforms = std::min(mManager->GetPlatforms().size(), positions.size());
    if (platforms < kPlatformsUsed)
    {
        Console::Instance()->Print("%s: %zu platforms, three are needed; the spikes stay off.\n", mName.c_str(),
                                   platforms);
        return;
    }
    for (size_t i = 0; i < platforms; ++i)
        if (GameObject* spike = Spawn(kSpikeArchetype, {positions[i].x, positions[i].y, kDepth}))
        {
            spike->SetEnabled(false);
            mSpikes.emplace_back(spike);
        }
    // No markers are made when not a single spike could be.
    for (size_t i = 0; i < kPlatformsUsed && !mSpikes.empty(); ++i)
        if (GameObject* marker = Spawn(kMarkerArchetype, {positions[i].x, positions[i].y + kTurretMarkerHeight, kDepth}))
        {
            marker->SetEnabled(false);
            mSpikeMarkers.emplace_back(marker);
        }
    // A spike that could not be made would shift the numbering: the hazard needs all of them.
    if (mSpikes.size() != platforms)
        DestroyAll(mSpikes);
}

void Phase_Plattforms::Start()
{
    SetAllEnabled(mSpikes, true);
}

void Phase_Plattforms::End()
{
    SetAllEnabled(mSpikes, false);
    SetAllEnabled(mSpikeMarkers, false);
}

void Phase_Plattforms::Cleanup()
{
    Phase::Cleanup();
    DestroyAll(mSpikes);
    DestroyAll(mSpikeMarkers);
}

void Phase_Plattforms::Update()
{
    Phase::Update();
    UpdateSpikes();
}

// Needs a manager and a chosen index within the position list; Initialize makes no more spikes
// than there are positions.
glm::vec3 Phase_Plattforms::RestPosition() const
{
    return mManager->GetPlatformPositions()[static_cast<size_t>(mChosenPlatform)];
}

void Phase_Plattforms::UpdateSpikes()
{
    // The warning holds back all movement: the spike is switched on when it ends and starts to
    // move one frame later.
    if (mWarning)
    {
        if (!(mAdviseTimer > mAdviseTime))
        {
            mAdviseTimer += FrameTime();
            return;
        }
        if (static_cast<size_t>(mChosenPlatform) < mSpikeMarkers.size())
            SetEnabled(mSpikeMarkers[static_cast<size_t>(mChosenPlatform)], false);
        SetEnabled(mSpikes[static_cast<size_t>(mChosenPlatform)], true);
        mWarning = false;
        mAdviseTimer = 0.0f;
        return;
    }
    if (mSpikes.empty())
        return;
    if (!mCycleRunning)
    {
        // Start switches the spikes on, so the wait switches these off again, and does so on each
        // of its frames.
        for (size_t i = 0; i < kPlatformsUsed && i < mSpikes.size(); ++i)
            SetEnabled(mSpikes[i], false);
        if (!(mSpikeTimer > mInterval))
            mSpikeTimer += FrameTime();
        else
            StartCycle();
        return;
    }
    const HeldObject& spike = mSpikes[static_cast<size_t>(mChosenPlatform)];
    GameObject* object = Get(spike);
    auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return;
    const glm::vec3 current = transform->GetWorldPosition();
    // Up to the target while rising, otherwise back to the platform.
    const glm::vec3 goal = mRising ? mSpikeTarget : RestPosition();
    // A fifth of the remaining way per frame, whatever the frame time: from 100 toward 150 the
    // height goes 110, 118, 124.4. The depth stays fixed and does not follow the goal.
    const glm::vec3 moved(static_cast<float>(kSmoothing * goal.x + (1.0 - kSmoothing) * current.x),
                          static_cast<float>(kSmoothing * goal.y + (1.0 - kSmoothing) * current.y), kDepth);
    transform->SetWorldPosition(moved);
    // Height alone decides arrival, since the smoothing never quite gets there. A rise of 50 comes
    // within 0.1 after 28 frames.
    if (!(std::fabs(static_cast<double>(goal.y) - moved.y) < kSnap))
        return;
    if (mRising)
    {
        // There is no pause at the top; the next frame already heads down.
        mRising = false;
        return;
    }
    // Removes the last fraction left by the smoothing, so the spike ends exactly on its platform
    // position.
    transform->SetWorldPosition(RestPosition());
    mSpikeTimer = 0.0f;
    mCycleRunning = false;
    // Set ahead, so that the next cycle begins with a rise.
    mRising = true;
}

void Phase_Plattforms::StartCycle()
{
    // The caller returns early on an empty list, so the divisor is not zero. The same spike may be
    // picked twice running.
    mChosenPlatform = Random::Next() % static_cast<int>(mSpikes.size());
    mWarning = true;
    // Set together with mWarning, so movement follows once the warning has run out.
    mCycleRunning = true;
    // Platforms beyond the third have no marker.
    if (static_cast<size_t>(mChosenPlatform) < mSpikeMarkers.size())
        SetEnabled(mSpikeMarkers[static_cast<size_t>(mChosenPlatform)], true);
    const HeldObject& spike = mSpikes[static_cast<size_t>(mChosenPlatform)];
    GameObject* object = Get(spike);
    const auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    const glm::vec3 rest = RestPosition();
    // The rise equals the spike's vertical scale: at rest height 100 with scale 50 the target is
    // 150. Without a transform the target is the rest position itself.
    mSpikeTarget = {rest.x, rest.y + (transform ? transform->GetWorldScale().y : 0.0f), rest.z};
    // Hidden until the warning ends.
    SetEnabled(spike, false);
    // The moving spike pushes what it meets.
    if (auto* collider = object ? object->GetComponent<Collider>() : nullptr)
        collider->SetIgnored(false);
}

void Phase_Plattforms::ToJson(nlohmann::json& j) const
{
    Phase::ToJson(j);
    // Despite its name, the key holds the wait between cycles, not a count.
    j["number_between_spikes"] = static_cast<double>(mInterval);
    j["advise_time"] = static_cast<double>(mAdviseTime);
}

void Phase_Plattforms::FromJson(const nlohmann::json& j)
{
    Phase::FromJson(j);
    JsonFields::ReadFloat(j, "number_between_spikes", mInterval, mName.c_str());
    JsonFields::ReadFloat(j, "advise_time", mAdviseTime, mName.c_str());
}

void Phase_Plattforms::Edit()
{
    ImGui::Text("%s", mName.c_str());
    Phase::Edit();
    // The sliders write the values that UpdateSpikes compares with, so a change also affects a
    // wait already under way.
    ImGui::SliderFloat("Time between spikes", &mInterval, 0.0f, 5.0f, "%.3f");
    ImGui::SliderFloat("Advise time", &mAdviseTime, 0.0f, 5.0f, "%.3f");
}
