/*
 * Measures how much the boss manager adds to loading and starting a level. The helpers build the
 * JSON from the inside out: components go into objects, objects into archetype files and into two
 * levels that differ only by the manager's object. Each iteration loads and starts the level
 * without the manager while the benchmark's timer is paused, then the one with it, and sums both
 * on the thread's CPU clock. The object count of the last arena shows whether the enemies were
 * really made.
 */
#include <benchmark/benchmark.h>
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Singleton.h"
#include "Engine/Console.h"
#include "Engine/ResourceManager.h"
#include "Engine/ThreadPool.h"
#include "Game/FinalBoss/FinalBossManager.h"
#include "Platform/JsonFile.h"
#include "Space/Space.h"
#include "Space/Scene.h"
#include "Support/TempDataDir.h"

namespace
{
using Json = nlohmann::json;

// Takes fields by value and returns the changed copy. The three common keys are written last, so
// they replace any the caller passed under the same names.
Json Component(const std::string& type, Json fields = Json::object())
{
    fields["_type"] = type;
    fields["name"] = type;
    fields["enabled"] = true;
    return fields;
}

Json Transform(double x, double y)
{
    return Component("TransformComponent",
                     {{"world_transform", {{"Orientation", 0.0}, {"Position", {x, y, 0.0}}, {"Scale", {10.0, 10.0}}}}});
}

// Numbers the components straight after the object's own uid, so objects in one level need uids
// spaced wider than their component counts: the player, 2, uses 3 and 4, and the boss, 10, uses 11
// and 12. The array is a copy, so the caller's components stay without a mUID.
Json Object(const std::string& name, uint32_t uid, Json components, const std::string& archetype = "")
{
    uint32_t next = uid + 1;
    for (Json& component : components)
        component["mUID"] = next++;
    return {{"ArchetypeName", archetype}, {"_type", "GameObject"}, {"components", components}, {"deleted", false},
            {"enabled", true}, {"mUID", uid}, {"name", name}, {"spaceId", 1}};
}

// The arena's archetypes: small objects with a transform, a body, a box and, for the enemies, a Health.
void WriteArchetypes(TempDataDir& dir)
{
    // Zero inverse mass and zero gravity keep the bodies from falling, so the arena's objects stay
    // where they are put.
    const Json body = Component("RigidBody", {{"InvMass", 0.0}, {"gravity", {0.0, 0.0}}});
    const Json box = Component("Collider", {{"Shape", 1}, {"TypeOfObject", 1}, {"isignored", false}});
    for (const char* name : {"ArenaBlock", "Plattform", "Spike", "Exclamation", "Rock", "LaserCool"})
        dir.Write(std::string("data/Archetypes/") + name + ".archetype",
                  JsonFile::Dump(Object(name, 1, Json::array({Transform(0, 0), body, box}), name)));
    for (const char* name : {"Basic_Enemy", "Charger_Enemy", "Turret_Enemy"})
        dir.Write(std::string("data/Archetypes/") + name + ".archetype",
                  JsonFile::Dump(Object(name, 1, Json::array({Transform(0, 0), body, box, Component("Health", {{"mHealth", 10.0}})}), name)));
}

// Four phases, one of each kind, of 20 enemies each over three waves; three platforms, two floor
// spawners; the same level without the manager when asked.
Json ArenaLevel(bool withManager)
{
    // The player stands at (5000, 5000), far from the platforms and spawners, which lie within 400
    // units of the origin.
    Json objects = Json::array({Object("Player", 2, Json::array({Transform(5000, 5000), Component("Health")}))});
    if (withManager)
    {
        Json manager = Component("FinalBossManager", {{"number_of_phases", 4}});
        const char* kinds[] = {"Basic Phase", "Plattforms Phase", "Rocks Phase", "Lasers Phase"};
        for (int p = 0; p < 4; ++p)
        {
            Json phase = {{"mname", kinds[p]}, {"number_of_waves", 2}, {"number_of_basics", 10},
                          {"number_of_chargers", 6}, {"number_of_turrets", 4}};
            // i % 3 deals each kind out over waves 0 to 2: the basics split 4, 3, 3, the chargers
            // 2, 2, 2 and the turrets 2, 1, 1, so the waves hold 8, 6 and 6 enemies, 20 in all.
            for (int i = 0; i < 10; ++i)
                phase["basic_wave" + std::to_string(i)] = {{"wave", i % 3}};
            for (int i = 0; i < 6; ++i)
                phase["charger_wave" + std::to_string(i)] = {{"wave", i % 3}};
            for (int i = 0; i < 4; ++i)
                phase["turret_wave" + std::to_string(i)] = {{"wave", i % 3}};
            manager["phase" + std::to_string(p)] = phase;
        }
        manager["number_of_plattforms"] = 3;
        // Places the platforms at x -300, 0 and 300, all at height 100; the two floor spawners
        // below go to x -400 and 400 at height -100.
        for (int i = 0; i < 3; ++i)
            manager["world_transform" + std::to_string(i)] = {{"Position", {-300.0 + 300.0 * i, 100.0, 0.0}}};
        manager["number_of_floor_spawners"] = 2;
        for (int i = 0; i < 2; ++i)
            manager["floor_transform" + std::to_string(i)] = {{"Position", {-400.0 + 800.0 * i, -100.0, 0.0}}};
        objects.push_back(Object("Boss", 10, Json::array({Transform(0, 0), manager})));
    }
    // mUID 1 is the spaceId that Object writes into every object, so the two must change together.
    Json main = {{"Order", 0}, {"enabled", true}, {"mSpacePartitioningEnabled", false}, {"mUID", 1},
                 {"name", "Main"}, {"objects", objects}};
    return {{"enabled", true}, {"mUID", 4294967295u}, {"name", ""}, {"spaces", Json::array({main})}};
}

// Counts the calling thread only: work done by the pool's worker, and time spent waiting for it,
// is in neither sum.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Loading the final arena and starting play (the manager makes its arena and every phase's
// enemies, markers and hazards then); "ratio" is its time against the same level without the
// manager, loaded and started in the same run.
void LoadFinalArena(benchmark::State& state)
{
    TempDataDir dir;
    Console::Instance();
    ThreadPool::Instance()->Start(1);
    Factory::Instance()->RegisterAll();
    WriteArchetypes(dir);
    // Loaded once ahead of the loop, outside both sums. The rock, laser and enemy archetypes are
    // only written to disk here.
    for (const char* held : {"ArenaBlock", "Plattform", "Spike", "Exclamation"})
        ResourceManager::Instance()->Load(std::string("./data/Archetypes/") + held + ".archetype");
    dir.Write("data/Levels/Arena.lvl", JsonFile::Dump(ArenaLevel(true)));
    dir.Write("data/Levels/Bare.lvl", JsonFile::Dump(ArenaLevel(false)));
    Scene* scene = Scene::Instance();
    double bare = 0.0, ours = 0.0;
    size_t made = 0;
    for (auto _ : state)
    {
        // Pausing keeps the bare level out of the benchmark's own time, but ThreadSeconds still
        // runs, so its cost can be summed for the ratio.
        state.PauseTiming();
        double start = ThreadSeconds();
        scene->LoadLevel("./data/Levels/Bare.lvl");
        scene->InitializeSpaces();
        bare += ThreadSeconds() - start;
        state.ResumeTiming();
        start = ThreadSeconds();
        scene->LoadLevel("./data/Levels/Arena.lvl");
        scene->InitializeSpaces();
        ours += ThreadSeconds() - start;
        // Counted after the sum is taken. Without a first space it is 0, which fails the check
        // after the loop.
        made = scene->GetFirstSpace() ? scene->GetFirstSpace()->GetObjects().size() : 0;
    }
    // Four phases of 20 enemies: the arena that was timed must hold them.
    if (made < 80)
        state.SkipWithError("the phases' enemies were not made");
    state.counters["objects"] = static_cast<double>(made);
    state.counters["bare_ms"] = 1000.0 * bare / static_cast<double>(state.iterations());
    // Both sums cover the same iterations, so no division by their number is needed.
    state.counters["ratio"] = ours / bare;
    scene->Clear();
    DeleteAllSingletons();
}
} // namespace

BENCHMARK(LoadFinalArena)->Unit(benchmark::kMillisecond);
