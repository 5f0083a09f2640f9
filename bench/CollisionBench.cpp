#include <chrono>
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

// One layout for both engines: 2000 static tiles in 10 rows of 200, and 2000 dynamic boxes in
// 200 columns of 10 standing a little apart above them, so they fall, land and settle. Box2D
// works in metres: one metre here is one tile of 64 units.
namespace
{
constexpr int kColumns = 200;
constexpr int kRows = 10;
constexpr int kStack = 10;
constexpr int kSteps = 300;
constexpr float kTile = 64.0f;
constexpr float kBox = 60.0f;      // a little narrower than a tile: columns stand free
constexpr float kStackGap = 70.0f; // boxes start 10 units apart and fall onto each other
constexpr float kDt = 1.0f / 60.0f;

float TileY(int row)
{
    return row * kTile;
}

float BoxY(int level)
{
    return TileY(kRows - 1) + kTile / 2.0f + 5.0f + kBox / 2.0f + level * kStackGap;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double RunBox2D()
{
    b2World world(b2Vec2(0.0f, -10.0f));
    b2PolygonShape tile;
    tile.SetAsBox(0.5f, 0.5f);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            b2BodyDef def;
            def.position.Set(column * kTile / kTile, TileY(row) / kTile);
            world.CreateBody(&def)->CreateFixture(&tile, 0.0f);
        }
    b2PolygonShape box;
    box.SetAsBox(kBox / kTile / 2.0f, kBox / kTile / 2.0f);
    for (int column = 0; column < kColumns; ++column)
        for (int level = 0; level < kStack; ++level)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(column * kTile / kTile, BoxY(level) / kTile);
            world.CreateBody(&def)->CreateFixture(&box, 1.0f);
        }
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < kSteps; ++step)
        world.Step(kDt, 8, 3);
    return SecondsSince(start);
}

GameObject* AddBody(Space* space, float x, float y, float size, float invMass)
{
    GameObject* object = space->CreateObject(invMass == 0.0f ? "Tile" : "Box");
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    object->AddComponent(transform);
    transform->SetWorldPosition({x, y, 0.0f});
    transform->SetWorldScale({size, size});
    auto* body = Factory::Instance()->Create<RigidBody>();
    body->InvMass = invMass;
    body->gravity = {0.0f, -10.0f * kTile};
    object->AddComponent(body);
    object->AddComponent(Factory::Instance()->Create<Collider>());
    return object;
}

// Physics and collision steps only; the space's update (active set) runs between them untimed.
// shareAlways: the threaded pass hands its tests to the pool even for this few colliders.
double RunVorlune(bool threaded, bool shareAlways = false, size_t* activeBoxes = nullptr)
{
    Factory::Instance()->RegisterAll();
    Settings* settings = Settings::Instance();
    settings->mSpacePartitioning = true;
    settings->mThreadedCollisions = threaded;
    settings->mInEditor = false;
    CollisionTable::Instance()->mPolicies.clear(); // every pair resolves
    FRC::Instance()->mDeltaTime = kDt;
    const uint32_t shareFrom = CollisionSystem::Instance()->mMinSharedColliders;
    if (shareAlways)
        CollisionSystem::Instance()->mMinSharedColliders = 0;

    Space* space = Factory::Instance()->Create<Space>();
    space->SetName("Main");
    Scene::Instance()->mSpaces.push_back(space);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            AddBody(space, column * kTile, TileY(row), kTile, 0.0f);
    for (int column = 0; column < kColumns; ++column)
        for (int level = 0; level < kStack; ++level)
            AddBody(space, column * kTile, BoxY(level), kBox, 1.0f);
    GameObject* camera = space->CreateObject("Camera");
    auto* cameraTransform = Factory::Instance()->Create<TransformComponent>();
    camera->AddComponent(cameraTransform);
    cameraTransform->SetWorldPosition({kColumns / 2 * kTile, (TileY(kRows - 1) + BoxY(kStack - 1)) / 2.0f, 20.0f});
    auto* view = Factory::Instance()->Create<CameraComponent>();
    view->GetCamera().SetSize({1280.0f, 720.0f});
    camera->AddComponent(view);

    space->InitializeComponents();
    space->RebuildGrid(Space::kDefaultGridX, Space::kDefaultGridY);
    space->FillGrid(false);
    PhysicSystem::Instance()->Initialize();
    CollisionSystem::Instance()->Initialize();

    double seconds = 0.0;
    for (int step = 0; step < kSteps; ++step)
    {
        space->Update();
        const auto start = std::chrono::steady_clock::now();
        PhysicSystem::Instance()->Update();
        CollisionSystem::Instance()->Update();
        seconds += SecondsSince(start);
    }
    if (activeBoxes)
        *activeBoxes = CollisionSystem::Instance()->mDynamicColliders.size();
    CollisionSystem::Instance()->Clear();
    PhysicSystem::Instance()->Clear();
    Scene::Instance()->mSpaces.clear();
    space->Shutdown();
    delete space;
    CollisionSystem::Instance()->mMinSharedColliders = shareFrom;
    return seconds;
}
} // namespace

// One run of each: (a) Box2D over the whole layout, (b) our physics and collision steps with
// partitioning and a 1280 x 720 camera over the boxes, single-thread and threaded. The ratios
// b / a are the figures that matter (target: at most 1.5). The threaded setting tests a pass this
// small (some 470 active boxes) in place; "shared" forces the hand-off to the pool to show its cost.
static void BM_CollisionAgainstBox2D(benchmark::State& state)
{
    ThreadPool::Instance()->Start();
    for (auto _ : state)
    {
        const double box2d = RunBox2D();
        size_t active = 0;
        const double single = RunVorlune(false, false, &active);
        const double threaded = RunVorlune(true);
        const double shared = RunVorlune(true, true);
        state.counters["box2d_ms"] = box2d * 1000.0;
        state.counters["active_boxes"] = static_cast<double>(active);
        state.counters["vorlune_ms"] = single * 1000.0;
        state.counters["vorlune_threaded_ms"] = threaded * 1000.0;
        state.counters["ratio"] = single / box2d;
        state.counters["ratio_threaded"] = threaded / box2d;
        state.counters["vorlune_shared_ms"] = shared * 1000.0;
        state.counters["ratio_shared"] = shared / box2d;
    }
}
BENCHMARK(BM_CollisionAgainstBox2D)->Iterations(1)->Unit(benchmark::kMillisecond);
