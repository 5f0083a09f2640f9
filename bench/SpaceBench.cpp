#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Platform/Random.h"
#include "Space/Space.h"

namespace
{
// A level-like space: objects with transforms scattered over 40 by 20 cells around the origin, a
// camera in the middle, partitioning on and the grid filled as at the start of play.
Space* MakeLevel(int objects, bool moving)
{
    Factory::Instance()->RegisterAll();
    Settings::Instance()->mSpacePartitioning = true;
    Settings::Instance()->mInEditor = false;
    Random::Seed(7);
    Space* space = Factory::Instance()->Create<Space>();
    space->mSpacePartitioningEnabled = moving;
    const float width = 40.0f * Space::kDefaultGridX, height = 20.0f * Space::kDefaultGridY;
    for (int i = 0; i < objects; ++i)
    {
        GameObject* object = space->CreateObject("Object");
        auto* transform = Factory::Instance()->Create<TransformComponent>();
        object->AddComponent(transform);
        const float x = (static_cast<float>(Random::Next()) / Random::kMax - 0.5f) * width;
        const float y = (static_cast<float>(Random::Next()) / Random::kMax - 0.5f) * height;
        transform->SetWorldPosition({x, y, 0.0f});
        transform->SetWorldScale({64.0f, 64.0f});
    }
    GameObject* cameraObject = space->CreateObject("Camera");
    auto* cameraTransform = Factory::Instance()->Create<TransformComponent>();
    cameraObject->AddComponent(cameraTransform);
    cameraTransform->SetWorldPosition({0.0f, 0.0f, 20.0f});
    auto* camera = Factory::Instance()->Create<CameraComponent>();
    camera->GetCamera().SetSize({1920.0f, 1080.0f});
    cameraObject->AddComponent(camera);
    space->InitializeComponents();
    space->FillGrid(true);
    space->FillGrid(false);
    return space;
}

void Release(Space* space)
{
    space->Shutdown();
    delete space;
}
} // namespace

// The per-frame rebuild of the active set around the camera.
static void BM_ActiveSet(benchmark::State& state)
{
    Space* space = MakeLevel(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
    {
        space->UpdateActiveObjects();
        benchmark::DoNotOptimize(space->GetActiveObjects().size());
    }
    state.counters["active"] = static_cast<double>(space->GetActiveObjects().size());
    Release(space);
}
BENCHMARK(BM_ActiveSet)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A whole space update with objects walking right, so some change cells every frame.
static void BM_SpaceUpdate(benchmark::State& state)
{
    Space* space = MakeLevel(static_cast<int>(state.range(0)), true);
    const auto& transforms = space->GetComponents("TransformComponent");
    float step = 1.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (IComp* component : transforms)
        {
            auto* transform = static_cast<TransformComponent*>(component);
            glm::vec3 position = transform->GetWorldPosition();
            position.x += step;
            transform->SetWorldPosition(position);
        }
        step = -step * 1.5f; // back and forth, crossing ever more cell edges
        if (step > 3000.0f || step < -3000.0f)
            step = 1.0f;
        state.ResumeTiming();
        space->Update();
    }
    Release(space);
}
BENCHMARK(BM_SpaceUpdate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The active set's cost against the level's size, in one run: the time per rebuild for 1,000,
// 10,000 and 100,000 objects with their ratios, beside the ratios of the active objects found.
// A cost in proportion to what the cameras see keeps the two kinds of ratio alike.
static void BM_ActiveSetScaling(benchmark::State& state)
{
    const int sizes[] = {1000, 10000, 100000};
    Space* spaces[3];
    for (int i = 0; i < 3; ++i)
        spaces[i] = MakeLevel(sizes[i], true);
    double seconds[3] = {0, 0, 0};
    for (auto _ : state)
        for (int i = 0; i < 3; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            spaces[i]->UpdateActiveObjects();
            benchmark::DoNotOptimize(spaces[i]->GetActiveObjects().size());
            seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    const double n = static_cast<double>(state.iterations());
    double active[3];
    for (int i = 0; i < 3; ++i)
    {
        active[i] = static_cast<double>(spaces[i]->GetActiveObjects().size());
        state.counters["us_" + std::to_string(sizes[i])] = 1e6 * seconds[i] / n;
    }
    state.counters["time_10k/1k"] = seconds[1] / seconds[0];
    state.counters["time_100k/10k"] = seconds[2] / seconds[1];
    state.counters["active_10k/1k"] = active[1] / active[0];
    state.counters["active_100k/10k"] = active[2] / active[1];
    for (Space* space : spaces)
        Release(space);
}
BENCHMARK(BM_ActiveSetScaling)->Unit(benchmark::kMicrosecond);
