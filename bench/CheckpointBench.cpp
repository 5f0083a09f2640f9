/*
 * Compares reaching a checkpoint with serialising the whole scene to JSON, both on the calling
 * thread's CPU clock. The scene is built once; each iteration first waits for the previous
 * snapshot, measures the JSON pass with the benchmark's timer paused, then re-arms the checkpoint
 * and measures the reach. The run counts only if the snapshot file is on disk at the end.
 */
#include <benchmark/benchmark.h>
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Singleton.h"
#include "Engine/Console.h"
#include "Engine/MainEngine.h"
#include "Engine/ThreadPool.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/Checkpoint.h"
#include "Game/Player/Health.h"
#include "Physics/Collider.h"
#include "Platform/FileSystem.h"
#include "Space/Scene.h"
#include "Space/SnapshotWriter.h"
#include "Space/Space.h"
#include "Support/TempDataDir.h"

namespace
{
// This thread's CPU time: the snapshot's formatting and writing run on the worker and are not
// the main thread's cost.
double Now()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The main thread's part of reaching a checkpoint in a level of count objects (the player, the
// checkpoint and the rest with a transform and a collider). "ratio" is its time against
// Scene::ToJson of the same scene in the same run.
void ReachCheckpoint(benchmark::State& state)
{
    TempDataDir dir;
    Console::Instance();
    ThreadPool::Instance()->Start(1);
    Factory::Instance()->RegisterAll();
    MainEngine::Instance()->mCheckpointFolder = dir.Root() + "/checkpoints/";
    FileSystem::CreateDirectories(dir.Root() + "/checkpoints");
    dir.Write("data/Levels/Bench.lvl", "{}");
    Scene* scene = Scene::Instance();
    scene->LoadLevel("./data/Levels/Bench.lvl");
    Space* main = scene->GetMainSpace();
    GameObject* player = main->CreateObject("Player");
    player->AddComponent(Factory::Instance()->Create<TransformComponent>());
    player->AddComponent(Factory::Instance()->Create<Health>());
    GameObject* flag = main->CreateObject("Flag");
    flag->AddComponent(Factory::Instance()->Create<TransformComponent>());
    auto* checkpoint = Factory::Instance()->Create<Checkpoint>();
    flag->AddComponent(checkpoint);
    // Starts at 2 because the player and the flag already count towards the total: with 1000, this
    // adds 998 objects.
    for (int64_t i = 2; i < state.range(0); ++i)
    {
        GameObject* object = main->CreateObject("Object" + std::to_string(i));
        auto* transform = Factory::Instance()->Create<TransformComponent>();
        object->AddComponent(transform);
        transform->SetWorldPosition({float(i), float(i % 37), 0.0f});
        object->AddComponent(Factory::Instance()->Create<Collider>());
    }
    checkpoint->Initialize();
    double bare = 0.0, ours = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Lets the snapshot of the previous iteration finish, so that its writing does not overlap
        // this iteration's measurements.
        SnapshotWriter::Instance().WaitAll();
        {
            const double start = Now();
            nlohmann::json doc = nlohmann::json::object();
            scene->ToJson(doc);
            benchmark::DoNotOptimize(doc.size());
            // Read before doc goes out of scope, so freeing the document is not counted.
            bare += Now() - start;
        }
        // Undoes the previous iteration's Reach, so that every pass starts from a checkpoint not
        // yet activated.
        checkpoint->activated = false;
        state.ResumeTiming();
        const double start = Now();
        checkpoint->Reach();
        ours += Now() - start;
    }
    // The file is written on the worker, so the check below would race with it without this wait.
    SnapshotWriter::Instance().WaitAll();
    if (!FileSystem::Exists(dir.Root() + "/checkpoints/Checkpoint_" + std::to_string(checkpoint->own_num) + ".lvl"))
        state.SkipWithError("no snapshot was written");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["tojson_ms"] = 1000.0 * bare / static_cast<double>(state.iterations());
    // Both sums cover the same iterations, so the count cancels out.
    state.counters["ratio"] = ours / bare;
    checkpoint->Shutdown();
    scene->Clear();
    // A static outlives the scene and the singletons, so it is reset by hand for the next object
    // count.
    Checkpoint::sReached = false;
    DeleteAllSingletons();
}
} // namespace

BENCHMARK(ReachCheckpoint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
