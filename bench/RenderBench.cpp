#include <benchmark/benchmark.h>

#include <chrono>

#include <string>
#include <vector>

#include <GL/glew.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Renderable.h"
#include "Platform/FileSystem.h"
#include "Platform/Random.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/GLTestContext.h"
#include "Support/ShippedExtras.h"
#include "Support/SteppedEngine.h"
#include "Support/TempDataDir.h"

namespace
{
// The sprites scattered evenly over 10 by 10 grid cells; the camera sits in the middle of one
// cell and its 1280 x 720 view lies inside it, so it sees about 1% of them.
Space* MakeSpriteLevel(int sprites, bool partitioned)
{
    Factory::Instance()->RegisterAll();
    Settings::Instance()->mSpacePartitioning = partitioned;
    Settings::Instance()->mInEditor = false;
    Random::Seed(11);
    Space* space = Factory::Instance()->Create<Space>();
    space->mSpacePartitioningEnabled = partitioned;
    Scene::Instance()->mSpaces.push_back(space);
    const float cellX = static_cast<float>(Space::kDefaultGridX), cellY = static_cast<float>(Space::kDefaultGridY);
    for (int i = 0; i < sprites; ++i)
    {
        GameObject* object = space->CreateObject("Sprite");
        auto* transform = Factory::Instance()->Create<TransformComponent>();
        object->AddComponent(transform);
        const float x = (static_cast<float>(Random::Next()) / Random::kMax - 0.5f) * 10.0f * cellX;
        const float y = (static_cast<float>(Random::Next()) / Random::kMax - 0.5f) * 10.0f * cellY;
        transform->SetWorldPosition({x, y, 0.0f});
        transform->SetWorldScale({32.0f, 32.0f});
        object->AddComponent(Factory::Instance()->Create<Renderable>());
    }
    GameObject* cameraObject = space->CreateObject("Camera");
    auto* cameraTransform = Factory::Instance()->Create<TransformComponent>();
    cameraObject->AddComponent(cameraTransform);
    cameraTransform->SetWorldPosition({cellX / 2.0f, cellY / 2.0f, 20.0f});
    auto* camera = Factory::Instance()->Create<CameraComponent>();
    camera->GetCamera().SetSize({1280.0f, 720.0f});
    cameraObject->AddComponent(camera);
    space->InitializeComponents();
    space->FillGrid(true);
    space->FillGrid(false);
    return space;
}

// One game frame as the engine runs it, finished on the GPU: the space's update (the active set),
// the render manager's update and the game frame.
void BM_GameFrameOfSprites(benchmark::State& state)
{
    GLTestContext gl(1280, 720);
    if (!gl.Ok())
    {
        state.SkipWithError("no GL context (run under Xvfb)");
        return;
    }
    TempDataDir data;
    data.CopyGameFolder("data/shaders");
    data.CopyGameFolder("data/Textures");
    RenderManager* renderer = RenderManager::Instance();
    renderer->Initialize();
    ResourceManager::Instance()->Load(Renderable::kDefaultTexture);
    const int sprites = static_cast<int>(state.range(0));
    const bool partitioned = state.range(1) != 0;
    Space* space = MakeSpriteLevel(sprites, partitioned);
    size_t drawn = 0;
    for (auto _ : state)
    {
        space->Update();
        renderer->Update();
        renderer->RenderGame();
        glFinish();
    }
    if (partitioned)
    {
        space->Update();
        renderer->Update();
        drawn = renderer->mCollectedRenderables.size();
    }
    state.counters["sprites_visited"] = static_cast<double>(partitioned ? drawn : static_cast<size_t>(sprites));
    renderer->DeleteRenderTargets();
    renderer->ClearFrameLists();
    Scene::Instance()->mSpaces.clear();
    space->Shutdown();
    delete space;
    renderer->Shutdown();
    Settings::Instance()->mSpacePartitioning = false;
}

const char* const kShippedLevels[] = {"MainMenu", "Tutorial", "Default", "CityLevel", "ForestLevel",
                                      "HoverBoardLevel", "FinalArena"};

// A shipped level's game frame as drawn (the render manager's frame, finished on the GPU), against
// the bare passes every frame has, in the same run: the same frame with the level's spaces taken
// out draws only the window clears, the ten blur passes and the composite. "ratio" is the first
// over the second.
void BM_ShippedLevelDrawing(benchmark::State& state)
{
    const std::string level = kShippedLevels[state.range(0)];
    std::string text;
    FileSystem::ReadFile(std::string(VORLUNE_SOURCE_DIR) + "/data/Levels/" + level + ".lvl", text);
    SteppedEngine engine(level + ".lvl", text, ShippedExtras::Resources());
    if (!engine.Started())
    {
        state.SkipWithError("the engine did not start (run under Xvfb)");
        return;
    }
    state.SetLabel(level);
    engine.Step(2);
    RenderManager* renderer = RenderManager::Instance();
    Scene* scene = Scene::Instance();
    auto timeFrames = [renderer](int frames) {
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i)
            renderer->RenderGame();
        glFinish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    constexpr int kFrames = 10;
    double ours = 0.0, bare = 0.0;
    for (auto _ : state)
    {
        ours += timeFrames(kFrames);
        state.PauseTiming();
        std::vector<Space*> spaces;
        spaces.swap(scene->mSpaces);
        renderer->SortSpaces();
        bare += timeFrames(kFrames);
        spaces.swap(scene->mSpaces);
        renderer->SortSpaces();
        state.ResumeTiming();
    }
    state.counters["frame_ms"] = 1e3 * ours / (kFrames * static_cast<double>(state.iterations()));
    state.counters["bare_frame_ms"] = 1e3 * bare / (kFrames * static_cast<double>(state.iterations()));
    state.counters["ratio"] = ours / bare;
}
} // namespace

// The main menu and the six gameplay levels.
BENCHMARK(BM_ShippedLevelDrawing)->DenseRange(0, 6)->Iterations(5)->Unit(benchmark::kMillisecond);

// 10,000 sprites with partitioning off and on in the same run (the target: on at most 5% of off),
// and the frame of an empty level: the fixed cost of the clears, the ten blur passes and the
// composite at 1280 x 720, which both of the others pay too.
BENCHMARK(BM_GameFrameOfSprites)
    ->ArgNames({"sprites", "partitioned"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);
