#include <benchmark/benchmark.h>
#include <ctime>
#include <future>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Singleton.h"
#include "Engine/Console.h"
#include "Engine/ThreadPool.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Physics/Collider.h"
#include "Platform/JsonFile.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/TempDataDir.h"

namespace
{
// A "Main" space holding count objects, each with a transform and a camera (even ones) or a
// collider (odd ones), as the editor saves them.
nlohmann::json LevelWithObjects(int64_t count)
{
    nlohmann::json objects = nlohmann::json::array();
    for (int64_t i = 0; i < count; ++i)
    {
        const uint32_t uid = static_cast<uint32_t>(3 * i + 2);
        nlohmann::json transform = {{"_type", "TransformComponent"},
                                    {"enabled", true},
                                    {"mUID", uid + 1},
                                    {"name", "TransformComponent"},
                                    {"world_transform",
                                     {{"Orientation", 0.0}, {"Position", {double(i), double(i % 37), 0.0}}, {"Scale", {1.0, 1.0}}}}};
        nlohmann::json second = {{"enabled", true}, {"mUID", uid + 2}};
        if (i % 2 == 0)
        {
            second["_type"] = second["name"] = "CameraComponent";
            second["Camera"] = {{"ViewRectangle", {1280.0, 720.0}}};
        }
        else
            second["_type"] = second["name"] = "Collider";
        objects.push_back({{"ArchetypeName", ""},
                           {"_type", "GameObject"},
                           {"components", nlohmann::json::array({transform, second})},
                           {"deleted", false},
                           {"enabled", true},
                           {"mUID", uid},
                           {"name", "Object" + std::to_string(i)},
                           {"spaceId", 1}});
    }
    nlohmann::json main = {{"Order", 0}, {"enabled", true}, {"mCustomGridSize", false}, {"mGridX", 1500},
                           {"mGridY", 840}, {"mSpacePartitioningEnabled", false}, {"mUID", 1},
                           {"name", "Main"}, {"objects", objects}};
    return {{"enabled", true}, {"mUID", 4294967295u}, {"name", ""}, {"spaces", nlohmann::json::array({main})}};
}

// The ratios are taken on this thread's CPU time, so a busy machine moves both sides alike.
struct Clock
{
    using time_point = double;
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
    }
};

double Seconds(double since)
{
    return Clock::now() - since;
}

// Waits until the one worker has done what was posted (the freeing of the last document), so the
// bare side is timed on a quiet machine and not against that work.
void Drain()
{
    std::promise<void> done;
    std::future<void> waited = done.get_future();
    ThreadPool::Instance()->PostTask([&done] { done.set_value(); });
    waited.wait();
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

// Reading a level file into the scene: parse, checks, the old spaces freed, spaces and objects.
// "ratio" is its time against the bare library's read and parse of the same file in the same run.
void LoadLevel(benchmark::State& state)
{
    TempDataDir dir;
    Console::Instance();
    ThreadPool::Instance()->Start(1); // as in the game, which frees big documents on a worker
    Factory::Instance()->RegisterAll();
    const std::string path = "./data/Levels/Bench.lvl";
    dir.Write("data/Levels/Bench.lvl", JsonFile::Dump(LevelWithObjects(state.range(0))));
    Scene* scene = Scene::Instance();
    double bare = 0.0, ours = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Drain();
        {
            const Clock::time_point start = Clock::now();
            nlohmann::json doc = nlohmann::json::parse(ReadWhole(path));
            benchmark::DoNotOptimize(doc.size());
            doc = nullptr; // a bare read frees its document too
            bare += Seconds(start);
        }
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(scene->LoadLevel(path));
        ours += Seconds(start);
    }
    // A load that dropped the components would measure empty objects.
    GameObject* last = scene->FindObjectByName("Object" + std::to_string(state.range(0) - 1));
    if (!last || last->GetComponents().size() != 2)
        state.SkipWithError("the level's objects were not read with their components");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bare_ms"] = 1000.0 * bare / static_cast<double>(state.iterations());
    state.counters["ratio"] = ours / bare;
    scene->Clear();
    DeleteAllSingletons();
}

// Writing the scene back through the atomic write. "ratio" is its time against the bare library's
// dump of the same document and its write, flushed to disk as the atomic write is, in the same run
// (the save writes its text straight from the objects); "tojson_ratio" compares building the
// document, which the save no longer does, with dumping it.
void SaveLevel(benchmark::State& state)
{
    TempDataDir dir;
    Console::Instance();
    ThreadPool::Instance()->Start(1);
    const std::string path = "./data/Levels/Bench.lvl";
    dir.Write("data/Levels/Bench.lvl", "{}");
    Scene* scene = Scene::Instance();
    scene->LoadLevel(path);
    Space* main = scene->GetMainSpace();
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        GameObject* object = main->CreateObject("Object" + std::to_string(i));
        auto* transform = Factory::Instance()->Create<TransformComponent>();
        object->AddComponent(transform);
        transform->SetWorldPosition({float(i), float(i % 37), 0.0f});
        if (i % 2 == 0)
            object->AddComponent(Factory::Instance()->Create<CameraComponent>());
        else
            object->AddComponent(Factory::Instance()->Create<Collider>());
    }
    double bare = 0.0, ours = 0.0, toJson = 0.0, dump = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Drain();
        {
            Clock::time_point start = Clock::now();
            nlohmann::json doc = nlohmann::json::object();
            scene->ToJson(doc);
            toJson += Seconds(start);
            start = Clock::now();
            const std::string text = doc.dump(4);
            dump += Seconds(start);
            std::FILE* f = std::fopen("./data/Levels/Bare.lvl", "wb");
            std::fwrite(text.data(), 1, text.size(), f);
            std::fflush(f);
            ::fsync(::fileno(f));
            std::fclose(f);
            bare += Seconds(start);
        }
        Drain();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        scene->SaveLevel();
        ours += Seconds(start);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bare_ms"] = 1000.0 * bare / static_cast<double>(state.iterations());
    state.counters["ratio"] = ours / bare;
    state.counters["tojson_ratio"] = toJson / dump;
    scene->Clear();
    DeleteAllSingletons();
}
} // namespace

BENCHMARK(LoadLevel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveLevel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
