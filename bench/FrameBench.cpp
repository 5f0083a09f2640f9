/*
 * Runs the frame limiter's start and end marks with nothing between them and reports how far the
 * measured frame length lands from mMinFrameTime, then times GetTimeSeconds alone.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "Engine/FRC.h"

// The real busy wait: how close a frame ends to 1/60 s, and what one counter reading costs.
static void BM_FrameBusyWait(benchmark::State& state)
{
    FRC& frc = *FRC::Instance();
    frc.Initialize();
    frc.Reset();
    double worstOvershoot = 0.0, totalOvershoot = 0.0;
    for (auto _ : state)
    {
        frc.MarkFrameStart();
        frc.EndFrame();
        // Positive when the frame ran long: marks 16.9 ms apart against a minimum of 16.7 ms give
        // 0.2 ms, reported as 200 us.
        const double overshoot = (frc.mFrameEnd - frc.mFrameStart) - frc.mMinFrameTime;
        worstOvershoot = std::max(worstOvershoot, overshoot);
        totalOvershoot += overshoot;
    }
    state.counters["overshoot_us_mean"] = 1e6 * totalOvershoot / static_cast<double>(state.iterations());
    state.counters["overshoot_us_worst"] = 1e6 * worstOvershoot;
    state.counters["dt_ms"] = 1e3 * frc.GetDeltaTime();
}
BENCHMARK(BM_FrameBusyWait)->Iterations(120)->Unit(benchmark::kMillisecond);

static void BM_GetTimeSeconds(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GetTimeSeconds());
}
BENCHMARK(BM_GetTimeSeconds);
