// Drawing N skeletons of 40 bones (batch into the mesh, upload, draw, finished by the GPU) against
// their update (advance, pose, world transforms) in the same run, on a real window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Shader.h"
#include "Graphics/SkeletonRenderable.h"
#include "Support/GLTestContext.h"
#include "Support/TempDataDir.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Each iteration first advances all skeletons by a fixed 1/60 s, then renders them all. Three
// clock readings split it into an update part and a draw part, summed apart from the benchmark's
// own time, which covers both.
void BM_SkeletonDrawAgainstUpdate(benchmark::State& state)
{
    // Declared first, so it is destroyed last and the context outlives the other locals.
    GLTestContext gl(1280, 720);
    // SkipWithError only marks the run as failed, so the return is needed to leave the function.
    if (!gl.Ok())
    {
        state.SkipWithError("no GL context (run under tests/Support/with-xvfb.sh)");
        return;
    }
    TempDataDir data;
    data.CopyGameFolder("data/shaders");
    data.CopyFixture("spine/chain40.json", "data/Animations/Chain/chain40.json");
    data.CopyFixture("spine/chain40.atlas", "data/Animations/Chain/chain40.atlas");
    data.CopyFixture("spine/chain40.png", "data/Animations/Chain/chain40.png");
    data.Write("data/Animations/Chain/chain40.anim",
               "./data/Animations/Chain/chain40.json\n./data/Animations/Chain/chain40.atlas\n");
    Factory::Instance()->RegisterAll();
    RenderManager::Instance()->Initialize();
    const char* anim = "./data/Animations/Chain/chain40.anim";
    if (!ResourceManager::Instance()->Load(anim))
    {
        state.SkipWithError("chain40 did not load");
        return;
    }

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<SkeletonRenderable*> skeletons;
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        auto object = std::make_unique<GameObject>();
        auto* transform = Factory::Instance()->Create<TransformComponent>();
        object->AddComponent(transform);
        // Ten to a row, 100 units apart: i = 23 falls in column 3, row 2, at (-200, -50).
        transform->SetWorldPosition({static_cast<float>(i % 10) * 100.0f - 500.0f, static_cast<float>(i / 10) * 100.0f - 250.0f, 0.0f});
        auto* skeleton = Factory::Instance()->Create<SkeletonRenderable>();
        object->AddComponent(skeleton);
        skeleton->FromJson({{"mSpineData", anim}});
        skeleton->Initialize();
        skeleton->SetAnimation("wave", true);
        // Skeleton i starts 0.013 * i seconds further on, 0.13 s for i = 10, so they don't all
        // hold the same pose.
        skeleton->UpdateAnimation(0.013f * static_cast<float>(i));
        skeletons.push_back(skeleton);
        objects.push_back(std::move(object));
    }
    Shader* shader = RenderManager::Instance()->GetShader(SkeletonRenderable::kSpineShader);
    double update = 0.0, draw = 0.0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        for (SkeletonRenderable* skeleton : skeletons)
            skeleton->UpdateAnimation(1.0f / 60.0f);
        const auto updated = Clock::now();
        shader->Use();
        shader->SetMat4("CamToProj", glm::mat4(1.0f / 640.0f));
        for (SkeletonRenderable* skeleton : skeletons)
            skeleton->Render();
        // Blocks until the GPU has finished the submitted commands. Without it the clock could
        // stop while drawing was still queued.
        glFinish();
        const auto drawn = Clock::now();
        update += std::chrono::duration<double>(updated - start).count();
        draw += std::chrono::duration<double>(drawn - updated).count();
    }
    const double n = static_cast<double>(state.iterations());
    // The sums are in seconds and cover all N skeletons: 0.5 s over 1000 iterations gives 500
    // microseconds per frame, not per skeleton.
    state.counters["update_us"] = 1e6 * update / n;
    state.counters["draw_us"] = 1e6 * draw / n;
    // Above 1, drawing costs more than updating; the test avoids dividing by a zero sum.
    state.counters["draw_over_update"] = update > 0.0 ? draw / update : 0.0;
    // The plain pointers in skeletons are used for the last time here, before objects is cleared;
    // the render manager goes last.
    for (SkeletonRenderable* skeleton : skeletons)
        skeleton->Shutdown();
    objects.clear();
    RenderManager::Instance()->Shutdown();
}

BENCHMARK(BM_SkeletonDrawAgainstUpdate)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
} // namespace
