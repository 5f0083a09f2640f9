#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Support/FlockGasRig.h"
#include "Support/SteppedEngine.h"

namespace
{
using json = nlohmann::json;
constexpr int kGroups = 10;
constexpr int kToadsPerGroup = 4; // 40 toads, 25 clouds and 5 puffs each: 1,200 pooled objects
constexpr int kFrames = 120;

// The ratio is taken on this thread's CPU time, so a busy machine moves both sides alike.
double Now()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Frames of a level of 40 frozen toads (no ticket is ever handed out); with pools false the
// cloud and puff archetypes are not held, so the toads make no pools.
double TimeFrames(bool pools)
{
    std::vector<json> groups;
    for (int i = 0; i < kGroups; ++i)
        groups.push_back(FlockGasRig::Ticketer("Group" + std::to_string(i), 700 + 10 * static_cast<uint32_t>(i),
                                               -900.0f + 200.0f * static_cast<float>(i), FlockGasRig::kToadY,
                                               {{"mNumOfToads", kToadsPerGroup},
                                                {"mArea", {80.0, 100.0}},
                                                {"TicketsTimer", {{"MaximumTime", 100000.0}}},
                                                {"EventTimer", {{"MaximumTime", 100000.0}}}}));
    std::unique_ptr<FlockGasRig> rig;
    if (pools)
        rig = std::make_unique<FlockGasRig>(groups);
    else
        rig = std::make_unique<FlockGasRig>(groups, json::object(), PlayerRig::Edit{}, false);
    if (!rig->Started())
        return -1.0;
    rig->Step(10);
    const double start = Now();
    rig->Step(kFrames);
    return Now() - start;
}
} // namespace

// Switched-off pools cost nothing: the frames of the level with its 1,200 pooled objects against
// the same level without them, in the same run ("ratio", target at most 1.1).
static void BM_GasToadPools(benchmark::State& state)
{
    double with = 0.0, without = 0.0;
    for (auto _ : state)
    {
        const double a = TimeFrames(true);
        const double b = TimeFrames(false);
        if (a < 0.0 || b < 0.0)
        {
            state.SkipWithError("the engine did not start (no display?)");
            return;
        }
        with += a;
        without += b;
    }
    state.counters["ratio"] = with / without;
    state.counters["frame_ms_with_pools"] = 1e3 * with / (double(state.iterations()) * kFrames);
}
BENCHMARK(BM_GasToadPools)->Iterations(2)->Unit(benchmark::kMillisecond);
