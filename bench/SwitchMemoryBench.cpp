#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "Engine/MainEngine.h"
#include "Space/Scene.h"
#include "Support/ShippedDataDir.h"
#include "Support/ShippedLevels.h"

namespace
{
// Resident size of this process in MB, from /proc/self/statm.
double ResidentMB()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0.0;
    long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    if (read != 2)
        return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The shipped game switching round its six gameplay levels through its own level switch, a few
// frames in each. "growth" is the resident size after the last switch against the size after the
// tenth; the heap in use is the same level after level, so growth is memory held but not used.
void SwitchRoundTheGameplayLevels(benchmark::State& state)
{
    ShippedDataDir data;
    data.AddFont();
    // A small window: the bloom passes of the loading screen cost nothing that is measured here.
    data.Dir().Write("data/Settings.txt", "{\"current_res.x\": 320, \"current_res.y\": 180}");
    MainEngine* engine = MainEngine::Instance();
    const char* argv[] = {"Vorlune"};
    engine->ReadArguments(1, argv);
    if (!engine->Initialize())
    {
        state.SkipWithError("the engine did not start (run under Xvfb)");
        return;
    }
    const std::vector<const char*> levels = {ShippedLevels::kTutorial, "./data/Levels/Default.lvl",
                                             ShippedLevels::kCity,     ShippedLevels::kForest,
                                             ShippedLevels::kHoverBoard, ShippedLevels::kFinalArena};
    Scene* scene = Scene::Instance();
    const int64_t switches = state.range(0);
    double atTenth = 0.0, atLast = 0.0, first = ResidentMB();
    for (auto _ : state)
        for (int64_t done = 1; done <= switches; ++done)
        {
            const char* level = levels[static_cast<size_t>(done - 1) % levels.size()];
            scene->RequestLevel(level);
            scene->mLevelChangeRequested = true;
            for (int i = 0; i < 600 && (scene->mLevelChangeRequested || scene->GetCurrentLevelPath() != level); ++i)
                engine->RunFrames(1, 1.0 / 60.0);
            if (scene->GetCurrentLevelPath() != level)
            {
                state.SkipWithError(("the switch to " + std::string(level) + " did not end").c_str());
                break;
            }
            engine->RunFrames(3, 1.0 / 60.0);
            if (done == 10)
                atTenth = ResidentMB();
            atLast = ResidentMB();
        }
    state.counters["rss_mb_start"] = first;
    state.counters["rss_mb_10"] = atTenth;
    state.counters["rss_mb_last"] = atLast;
    state.counters["growth"] = atTenth > 0.0 ? atLast / atTenth : 0.0;
    scene->Clear(); // game mode leaves its spaces to the end of the process
    engine->Shutdown();
}
} // namespace

// One pass of 100 switches; the goal is a growth of at most 1.05.
BENCHMARK(SwitchRoundTheGameplayLevels)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);
