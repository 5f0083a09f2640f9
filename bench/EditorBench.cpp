/*
 * Measures what the editor adds to a frame, first as the bare cost of generating the grid's lines,
 * then as whole engine frames with the editor's drawing switched on or off. The grid case sets up
 * its own small GL context and render manager and tears them down again, while the frame cases
 * share one running engine and differ only in the settings they write before their loop.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/Editor.h"
#include "Engine/MainEngine.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/RenderManager.h"
#include "Physics/Collider.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/GLTestContext.h"
#include "Support/EngineFolder.h"
#include "Support/TempDataDir.h"

// Needs an X display (run under tests/Support/with-xvfb.sh when there is none).
namespace
{
// The grid alone: 1000 lines each way whatever the size, so size 1 costs what size 100 does.
void BM_DrawVisualGrid(benchmark::State& state)
{
    TempDataDir dir;
    dir.CopyGameFolder("data/shaders");
    GLTestContext gl(64, 64);
    if (!gl.Ok())
    {
        state.SkipWithError("no GL context");
        return;
    }
    Factory::Instance()->RegisterAll();
    RenderManager::Instance()->Initialize();
    Space* space = Scene::Instance()->GetOrCreateSpace("Main");
    Settings::Instance()->mGridSize = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
    {
        // Empties the space's lines first, so that each pass builds one grid instead of adding to
        // the last one. The final grid stays in place and is what the vertices counter reads after
        // the loop.
        space->ClearDebugLines();
        Editor::Instance()->DrawVisualGrid();
        benchmark::DoNotOptimize(space->GetLineVertexCount());
    }
    state.counters["vertices"] = space->GetLineVertexCount();
    // Both calls run while gl is still in scope, so the context exists until the render manager
    // has shut down.
    Scene::Instance()->Clear();
    RenderManager::Instance()->Shutdown();
}
BENCHMARK(BM_DrawVisualGrid)->Arg(100)->Arg(1)->Unit(benchmark::kMicrosecond);

// One level of 10,000 collider boxes and a camera, run as a game frame (0), as an editor frame with
// the grid at size 100 and every collider outlined (1), and as an editor frame without them (2).
// The engine is started once.
struct EngineLevel
{
    EngineLevel()
    {
        const char* argv[] = {"Vorlune", "--editor"};
        MainEngine::Instance()->ReadArguments(2, argv);
        ok = MainEngine::Instance()->Initialize();
        // A failed start leaves the level unbuilt; BM_Frame reads ok and skips, and the destructor
        // does not shut the engine down.
        if (!ok)
            return;
        Space* main = Scene::Instance()->FindSpace("Main");
        GameObject* camera = main->CreateObject("Camera");
        auto* cameraTransform = Factory::Instance()->Create<TransformComponent>();
        camera->AddComponent(cameraTransform);
        cameraTransform->SetWorldPosition({0, 0, 20});
        camera->AddComponent(Factory::Instance()->Create<CameraComponent>());
        for (int i = 0; i < 10000; ++i)
        {
            GameObject* box = main->CreateObject("Box");
            auto* transform = Factory::Instance()->Create<TransformComponent>();
            box->AddComponent(transform);
            // Fills a 100 by 100 square, 30 units apart at scale 20, so neighbours do not touch.
            // Box 1234 is in column 34 and row 12, which puts it at (-480, -1140).
            transform->SetWorldPosition({(i % 100) * 30.0f - 1500.0f, (i / 100) * 30.0f - 1500.0f, 0});
            transform->SetWorldScale({20, 20});
            auto* collider = Factory::Instance()->Create<Collider>();
            box->AddComponent(collider);
            // The collider has a transform of its own, given the same position and scale as the
            // object's.
            collider->mTransform.SetWorldPosition(transform->GetWorldPosition());
            collider->mTransform.SetWorldScale({20, 20});
        }
    }
    ~EngineLevel()
    {
        if (ok)
            MainEngine::Instance()->Shutdown();
    }
    // As a member it is made before the constructor's body and destroyed after the destructor's,
    // so the folder exists from the engine's start to its shutdown.
    EngineFolder folder{R"({"spaces": [{"name": "Main", "mUID": 1}]})"};
    bool ok = false;
};

void BM_Frame(benchmark::State& state)
{
    // Built on the first call and kept until the program exits, so later cases and repeated calls
    // do not pay for the start again.
    static EngineLevel level;
    if (!level.ok)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    // Case 0 sets both false, 1 both true, and 2 only editor. All the settings are written on
    // every call because the shared engine still holds those of the case before.
    const bool editor = state.range(0) >= 1, drawing = state.range(0) == 1;
    Settings* settings = Settings::Instance();
    settings->mInEditor = editor;
    settings->mVisualGrid = drawing;
    settings->mGridSize = 100;
    Editor::Instance()->mShowColliders = drawing;
    for (auto _ : state)
        MainEngine::Instance()->RunFrames(1, 1.0 / 60.0);
    state.SetLabel(!editor ? "game frame" : drawing ? "editor frame, grid 100, 10000 outlines" : "editor frame alone");
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
} // namespace
