#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/LogicSystem.h"
#include "Physics/CollisionSystem.h"
#include "Physics/PhysicSystem.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/EnemyRig.h"

namespace
{
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kPlatforms = 20;
constexpr int kEnemiesPerPlatform = 50;
constexpr float kPlatformWidth = 1000.0f;

// Every enemy sees the player from anywhere and chases it; none gets close enough to attack.
json ChasingTuning()
{
    return {{"mDetectRange.x", 30000.0}, {"mDetectRange.y", 1000.0}, {"mViewRange.x", -30000.0},
            {"mViewRange.y", 1000.0},    {"mChaseSpeed", 60.0},       {"mMoveSpeed", 60.0},
            {"mAttackRange.x", -1.0},    {"mAttackRange.y", 1.0},     {"mFacingRight", false},
            {"mWaitingTime", 100.0}}; // no wanderer turns away before it notices the player
}

// 20 platforms side by side at the floor's height, right of the player, 50 enemies on each.
std::vector<json> Crowd()
{
    std::vector<json> objects;
    uint32_t uid = 10000;
    for (int p = 0; p < kPlatforms; ++p)
    {
        const float left = 1200.0f + static_cast<float>(p) * kPlatformWidth;
        objects.push_back(PlayerRig::StaticBox("Step" + std::to_string(p), uid, left + kPlatformWidth * 0.5f,
                                               EnemyRig::kFloorTop - 20.0f, kPlatformWidth, 40.0f,
                                               PlayerRig::kPlatformGroup, "Platform"));
        uid += 10;
        for (int e = 0; e < kEnemiesPerPlatform; ++e)
        {
            const float x = left + 20.0f + static_cast<float>(e) * (kPlatformWidth - 40.0f) / kEnemiesPerPlatform;
            objects.push_back(EnemyRig::BasicEnemy("Basic" + std::to_string(p * kEnemiesPerPlatform + e), uid, x,
                                                   ChasingTuning(), false));
            uid += 30;
        }
    }
    return objects;
}

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}
} // namespace

// The logic pass of a crowd of chasing basic enemies against the physics and collision passes of
// the same level, frame by frame in one run (the space updates of each frame run untimed); "logic_over_physics" should stay below 1.
static void BM_BasicEnemyCrowdChasing(benchmark::State& state)
{
    EnemyRig rig(Crowd());
    if (!rig.Started())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    rig.HoldPlayerAt({0.0f, -40.0f});
    rig.Step(10); // landed and chasing
    double logic = 0.0, physics = 0.0;
    const auto updateSpaces = [] {
        for (Space* space : Scene::Instance()->GetSpaces())
            space->Update();
    };
    for (auto _ : state)
    {
        updateSpaces(); // as the frame does around the passes, untimed
        const Clock::time_point start = Clock::now();
        LogicSystem::Instance()->Update();
        const Clock::time_point middle = Clock::now();
        PhysicSystem::Instance()->Update();
        CollisionSystem::Instance()->Update();
        const Clock::time_point end = Clock::now();
        updateSpaces();
        logic += Seconds(start, middle);
        physics += Seconds(middle, end);
        state.SetIterationTime(Seconds(start, end));
    }
    state.counters["logic_ms"] = 1e3 * logic / static_cast<double>(state.iterations());
    state.counters["physics_and_collision_ms"] = 1e3 * physics / static_cast<double>(state.iterations());
    state.counters["logic_over_physics"] = physics > 0.0 ? logic / physics : 0.0;
    int chasing = 0;
    for (int i = 0; i < kPlatforms * kEnemiesPerPlatform; ++i)
        chasing += EnemyRig::StateOf("Basic" + std::to_string(i)) == "GoToPlayer" ? 1 : 0;
    state.counters["chasing_share"] = static_cast<double>(chasing) / (kPlatforms * kEnemiesPerPlatform);
}
BENCHMARK(BM_BasicEnemyCrowdChasing)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
