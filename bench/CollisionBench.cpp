#include <chrono>
#include <ctime>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/Settings.h"
#include "Engine/ThreadPool.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Physics/Collider.h"
#include "Physics/CollisionSystem.h"
#include "Physics/CollisionTable.h"
#include "Physics/PhysicSystem.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Space/Space.h"

// One layout for both engines: N static tiles in 10 rows of N / 10, and N dynamic bodies (boxes or
// circles) in N / 10 columns of 10 standing a little apart above them, so they fall, land and
// settle. Both engines step every body: ours runs with the active set on, under a view that sees
// the whole layout, and the set's rebuild is timed with the step. Box2D works in metres: one metre
// here is one tile of 64 units.
namespace
{
constexpr int kRows = 10;
constexpr int kStack = 10;
constexpr int kSteps = 240;
constexpr float kTile = 64.0f;
constexpr float kBox = 60.0f;      // a little narrower than a tile: columns stand free
constexpr float kStackGap = 70.0f; // bodies start 10 units apart and fall onto each other
constexpr float kDt = 1.0f / 60.0f;
constexpr unsigned kWorkers = 4;

struct Layout
{
    bool circles;
    int columns;
};

float TileX(int column)
{
    return kTile + column * kTile;
}

float TileY(int row)
{
    return kTile + row * kTile;
}

float BodyY(int level)
{
    return TileY(kRows - 1) + kTile / 2.0f + 5.0f + kBox / 2.0f + level * kStackGap;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The calling thread's processor time: on a shared machine the single-thread runs are compared by
// it too, as it leaves out the time other processes held the core.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct Timing
{
    double seconds = 0.0;
    double threadSeconds = 0.0;
};

Timing RunBox2D(const Layout& layout, bool sleeping)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    world.SetAllowSleeping(sleeping);
    b2PolygonShape tile;
    tile.SetAsBox(0.5f, 0.5f);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < layout.columns; ++column)
        {
            b2BodyDef def;
            def.position.Set(TileX(column) / kTile, TileY(row) / kTile);
            world.CreateBody(&def)->CreateFixture(&tile, 0.0f);
        }
    b2PolygonShape box;
    box.SetAsBox(kBox / kTile / 2.0f, kBox / kTile / 2.0f);
    b2CircleShape circle;
    circle.m_radius = kBox / kTile / 2.0f;
    for (int column = 0; column < layout.columns; ++column)
        for (int level = 0; level < kStack; ++level)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(TileX(column) / kTile, BodyY(level) / kTile);
            b2Body* body = world.CreateBody(&def);
            if (layout.circles)
                body->CreateFixture(&circle, 1.0f);
            else
                body->CreateFixture(&box, 1.0f);
        }
    const auto start = std::chrono::steady_clock::now();
    const double startThread = ThreadSeconds();
    for (int step = 0; step < kSteps; ++step)
        world.Step(kDt, 8, 3);
    return {SecondsSince(start), ThreadSeconds() - startThread};
}

GameObject* AddBody(Space* space, float x, float y, ShapeType shape, float size, float invMass)
{
    GameObject* object = space->CreateObject(invMass == 0.0f ? "Tile" : "Body");
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    object->AddComponent(transform);
    transform->SetWorldPosition({x, y, 0.0f});
    // A circle's radius is its scale x.
    const float scale = shape == CIRCLE ? size / 2.0f : size;
    transform->SetWorldScale({scale, scale});
    auto* body = Factory::Instance()->Create<RigidBody>();
    body->InvMass = invMass;
    body->gravity = {0.0f, -10.0f * kTile};
    object->AddComponent(body);
    auto* collider = Factory::Instance()->Create<Collider>();
    collider->Shape = shape;
    object->AddComponent(collider);
    return object;
}

struct VorluneRun
{
    double seconds = 0.0;
    double threadSeconds = 0.0; // the calling thread's only
    size_t steppedBodies = 0; // dynamic colliders in the last pass
};

// The active-set rebuild, the physics step and the collision pass of every frame, timed together.
VorluneRun RunVorlune(const Layout& layout, bool threaded)
{
    Factory::Instance()->RegisterAll();
    Settings* settings = Settings::Instance();
    settings->mSpacePartitioning = true;
    settings->mThreadedCollisions = threaded;
    settings->mInEditor = false;
    CollisionTable::Instance()->mPolicies.clear(); // every pair resolves
    FRC::Instance()->mDeltaTime = kDt;

    Space* space = Factory::Instance()->Create<Space>();
    space->SetName("Main");
    space->mSpacePartitioningEnabled = true;
    Scene::Instance()->mSpaces.push_back(space);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < layout.columns; ++column)
            AddBody(space, TileX(column), TileY(row), AABB, kTile, 0.0f);
    for (int column = 0; column < layout.columns; ++column)
        for (int level = 0; level < kStack; ++level)
            AddBody(space, TileX(column), BodyY(level), layout.circles ? CIRCLE : AABB, kBox, 1.0f);
    const float width = TileX(layout.columns) + kTile, height = BodyY(kStack) + kTile;
    GameObject* camera = space->CreateObject("Camera");
    auto* cameraTransform = Factory::Instance()->Create<TransformComponent>();
    camera->AddComponent(cameraTransform);
    cameraTransform->SetWorldPosition({width / 2.0f, height / 2.0f, 20.0f});
    auto* view = Factory::Instance()->Create<CameraComponent>();
    // Sees all of it, with room for bodies that roll off the ends.
    view->GetCamera().SetSize({width + 4096.0f, height + 4096.0f});
    camera->AddComponent(view);

    space->InitializeComponents();
    space->RebuildGrid(static_cast<int32_t>(std::ceil(width)), static_cast<int32_t>(std::ceil(height)));
    space->FillGrid(false);
    PhysicSystem::Instance()->Initialize();
    CollisionSystem::Instance()->Initialize();
    space->Update();

    VorluneRun run;
    const auto start = std::chrono::steady_clock::now();
    const double startThread = ThreadSeconds();
    for (int step = 0; step < kSteps; ++step)
    {
        PhysicSystem::Instance()->Update();
        CollisionSystem::Instance()->Update();
        space->Update();
    }
    run.seconds = SecondsSince(start);
    run.threadSeconds = ThreadSeconds() - startThread;
    run.steppedBodies = CollisionSystem::Instance()->mDynamicColliders.size();
    CollisionSystem::Instance()->Clear();
    PhysicSystem::Instance()->Clear();
    Scene::Instance()->mSpaces.clear();
    space->Shutdown();
    delete space;
    settings->mSpacePartitioning = false;
    settings->mThreadedCollisions = false;
    return run;
}
} // namespace

// One run of each on the same layout: Box2D with sleeping on and off, ours on one thread and
// threaded on four workers. The ratios (ours / Box2D, one thread / threaded) are the figures that
// matter; within one run they share the machine's load, and the medians of five runs are reported
// (a shared machine slows memory-bound runs by up to twice, seconds at a time). The _cpu ratios
// compare the single-thread runs by the calling thread's processor time, which a loaded machine
// disturbs less. Goals:
// ratio_nosleep at most 1.5 for 2,000 and 8,000 bodies; threaded_speedup at least 1.5 at 8,000.
static void BM_CollisionAgainstBox2D(benchmark::State& state)
{
    ThreadPool::Instance()->Start(kWorkers);
    const Layout layout{state.range(0) != 0, static_cast<int>(state.range(1)) / kStack};
    for (auto _ : state)
    {
        const Timing sleeping = RunBox2D(layout, true);
        const Timing awake = RunBox2D(layout, false);
        const VorluneRun single = RunVorlune(layout, false);
        const VorluneRun threaded = RunVorlune(layout, true);
        state.counters["bodies"] = static_cast<double>(layout.columns * kStack);
        state.counters["stepped_bodies"] = static_cast<double>(single.steppedBodies);
        state.counters["box2d_sleep_ms"] = sleeping.seconds * 1000.0;
        state.counters["box2d_nosleep_ms"] = awake.seconds * 1000.0;
        state.counters["vorlune_ms"] = single.seconds * 1000.0;
        state.counters["vorlune_threaded_ms"] = threaded.seconds * 1000.0;
        state.counters["ratio_sleep"] = single.seconds / sleeping.seconds;
        state.counters["ratio_nosleep"] = single.seconds / awake.seconds;
        state.counters["ratio_sleep_cpu"] = single.threadSeconds / sleeping.threadSeconds;
        state.counters["ratio_nosleep_cpu"] = single.threadSeconds / awake.threadSeconds;
        state.counters["threaded_speedup"] = single.seconds / threaded.seconds;
    }
}
BENCHMARK(BM_CollisionAgainstBox2D)
    ->ArgNames({"circles", "bodies"})
    ->ArgsProduct({{0, 1}, {500, 2000, 8000}})
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Each engine alone on one thread (Box2D without sleeping), for profilers that need one run of
// one engine per case; the ratios come from the case above.
static void BM_EngineAlone(benchmark::State& state)
{
    const bool ours = state.range(0) != 0;
    const Layout layout{state.range(1) != 0, static_cast<int>(state.range(2)) / kStack};
    for (auto _ : state)
        state.counters["ms"] = (ours ? RunVorlune(layout, false).seconds : RunBox2D(layout, false).seconds) * 1000.0;
}
BENCHMARK(BM_EngineAlone)
    ->ArgNames({"vorlune", "circles", "bodies"})
    ->ArgsProduct({{0, 1}, {0, 1}, {500, 2000, 8000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
