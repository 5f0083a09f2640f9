// Particle costs. Update of 5000 live particles against the same step over a plain array (the
// emitter's lists should cost at most twice that), and the instanced draw of 20 emitters of 5000
// against drawing each particle as its own quad (the instanced path should be 20 times faster or
// more). The drawing benchmarks need a display (run under tests/Support/with-xvfb.sh).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Core/Factory.h"
#include "Engine/FRC.h"
#include "Graphics/Mesh.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Shader.h"
#include "Platform/Random.h"
#include "Support/GLTestContext.h"
#include "Support/TempDataDir.h"

namespace
{
constexpr int kParticles = ParticleEmitter::kCapacity;
constexpr int kEmitters = 20;

// An emitter whose every particle is alive and stays alive: looping, long lives, switched on.
ParticleEmitter* MakeFullEmitter()
{
    Factory::Instance()->RegisterAll();
    FRC::Instance()->mDeltaTime = 1.0 / 60.0;
    auto* emitter = Factory::Instance()->Create<ParticleEmitter>();
    emitter->NumberOfParticles = kParticles;
    emitter->Looping = true;
    emitter->mSettings.LifeTime = 1.0e9f;
    emitter->mSettings.Shape = EmitterShape::RECT;
    emitter->mSettings.RectSize = {200, 200};
    emitter->mSettings.FillCircle = true;
    // Pixel-sized, so the draws measure the drawing path and not the rasteriser's fill rate.
    emitter->mSettings.SizeBegin = {1, 1};
    emitter->mSettings.SizeEnd = {1, 1};
    emitter->mSettings.SizeVariation = {0, 0};
    emitter->ResetPools();
    emitter->ActiveSystem = true;
    emitter->Update();
    return emitter;
}

void BM_EmitterUpdate(benchmark::State& state)
{
    std::unique_ptr<ParticleEmitter> emitter(MakeFullEmitter());
    for (auto _ : state)
    {
        emitter->Update();
        benchmark::DoNotOptimize(emitter->mLiveList.data());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_EmitterUpdate);

// The emitter's plain step written out over a contiguous array, without lists.
void BM_FlatArrayStep(benchmark::State& state)
{
    std::unique_ptr<ParticleEmitter> emitter(MakeFullEmitter());
    std::vector<Particle> flat;
    for (const Particle* p : emitter->mLiveList)
        flat.push_back(*p);
    const double dt = 1.0 / 60.0;
    const float dtf = static_cast<float>(dt);
    const float lifeTime = emitter->mSettings.LifeTime;
    for (auto _ : state)
    {
        for (Particle& p : flat)
        {
            if (p.mLife <= p.mAge)
                continue;
            p.mPosition += dtf * p.mVelocity;
            p.mDrawPosition = p.mPosition;
            p.mRotation += dtf * p.mRotationSpeed;
            const float t = p.mAge / lifeTime;
            p.mSize = p.mSizeBegin + t * (p.mSizeEnd - p.mSizeBegin);
            p.mColor = glm::vec4(glm::vec3(p.mBeginColor) + t * (glm::vec3(p.mEndColor) - glm::vec3(p.mBeginColor)), t);
            p.mAge = static_cast<float>(static_cast<double>(p.mAge) + dt);
        }
        benchmark::DoNotOptimize(flat.data());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_FlatArrayStep);

// A GL context with the game's shaders and 20 full emitters.
struct DrawScene
{
    DrawScene()
    {
        if (!gl.Ok())
            return;
        data.CopyGameFolder("data/shaders");
        RenderManager::Instance()->Initialize();
        RenderManager::Instance()->mCamToProj = glm::ortho(-640.0f, 640.0f, -360.0f, 360.0f, 0.01f, 1000.0f) *
                                                glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -20));
        for (int i = 0; i < kEmitters; ++i)
            emitters.emplace_back(MakeFullEmitter());
    }
    ~DrawScene()
    {
        emitters.clear();
        RenderManager::Instance()->Shutdown();
        RenderManager::Instance()->DeleteRenderTargets();
    }
    GLTestContext gl{1280, 720};
    TempDataDir data;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
};

void BM_InstancedUpdateAndRender(benchmark::State& state)
{
    DrawScene scene;
    if (!scene.gl.Ok())
    {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state)
    {
        for (auto& emitter : scene.emitters)
        {
            emitter->Update();
            emitter->Render();
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kEmitters * kParticles);
}
BENCHMARK(BM_InstancedUpdateAndRender)->Unit(benchmark::kMillisecond);

// The same particles, each drawn as its own quad with its own uniforms.
void BM_OneQuadPerParticle(benchmark::State& state)
{
    DrawScene scene;
    if (!scene.gl.Ok())
    {
        state.SkipWithError("no display");
        return;
    }
    RenderManager* renderer = RenderManager::Instance();
    Shader* shader = renderer->GetShader("basic.shader");
    Mesh* quad = renderer->GetMesh(RenderManager::kQuadMesh);
    for (auto _ : state)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, renderer->mHdrFramebuffer);
        shader->Use();
        shader->SetMat4("CamToProj", renderer->mCamToProj);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (auto& emitter : scene.emitters)
        {
            emitter->Update();
            for (const Particle* p : emitter->mLiveList)
            {
                const glm::mat4 model = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), p->mDrawPosition),
                                                               p->mRotation, glm::vec3(0, 0, 1)),
                                                   glm::vec3(p->mSize, 1.0f));
                shader->SetMat4("Model2World", model);
                quad->Draw();
            }
        }
        glDepthMask(GL_TRUE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kEmitters * kParticles);
}
BENCHMARK(BM_OneQuadPerParticle)->Unit(benchmark::kMillisecond);
} // namespace
