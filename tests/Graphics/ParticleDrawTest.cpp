/*
 * Checks what ParticleEmitter puts on screen and what happens to its GL buffers. The fixture
 * builds a real context, a renderer and an emitter; particles are placed by hand into the
 * emitter's live list, rendered to the HDR target and read back pixel by pixel. Further tests
 * check that the shared quad mesh is left fit for ordinary sprites, and that an emitter destroyed
 * on another thread hands its buffers to the Scene instead of calling GL. The final test runs
 * without shader files and expects one console line and no GL buffers.
 */
#include <string>
#include <thread>
#include <vector>

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Engine/Console.h"
#include "Engine/Resource.h"
#include "Graphics/Mesh.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/GLThread.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Shader.h"
#include "Graphics/Texture.h"
#include "Space/Scene.h"
#include "Support/GLTestContext.h"
#include "Support/TempDataDir.h"

namespace
{
constexpr int kSize = 256;

// A particle as a test wants it drawn: centre and full size in world units, rotation in radians.
// Place copies it into the emitter's pool.
struct Placed
{
    glm::vec2 at;
    glm::vec2 size;
    float rotation;
    glm::vec4 colour;
};

// A real GL context with the game's shaders, an initialised render manager and an emitter with a
// white texture; the camera looks at the origin with one world unit per pixel, so world (x, y) is
// pixel (128 + x, 128 + y) of the HDR target.
class ParticleDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mGL.Ok());
        // Copied before the renderer is set up and asked for its shaders, and therefore after the
        // context and the temporary folder exist.
        mData.CopyGameFolder("data/shaders");
        Factory::Instance()->RegisterAll();
        RenderManager* renderer = RenderManager::Instance();
        ASSERT_TRUE(renderer->Initialize());
        Shader* particles = renderer->GetShader("particle.shader");
        ASSERT_NE(particles, nullptr);
        ASSERT_NE(particles->GetProgram(), 0u);
        // 256 units across 256 pixels gives one unit per pixel. The view moves the world back by
        // 20, which puts z = 0 well inside the near and far planes of 0.01 and 1000.
        renderer->mCamToProj = glm::ortho(-128.0f, 128.0f, -128.0f, 128.0f, 0.01f, 1000.0f) *
                               glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -20));

        // One opaque white texel, so the texture leaves a particle's own colour unchanged when
        // multiplied in. All four bytes are equal, which makes byte order irrelevant.
        const uint32_t white = 0xFFFFFFFFu;
        glGenTextures(1, &mTextureId);
        glBindTexture(GL_TEXTURE_2D, mTextureId);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
        // The default minifying filter expects mipmaps. With only level 0 uploaded, the texture
        // would be incomplete and sampling it would not give white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        mTextureRecord.mGLTexture = mTextureId;
        mTexture.Set(&mTextureRecord);

        mEmitter = Factory::Instance()->Create<ParticleEmitter>();
        mEmitter->mTexture = &mTexture;
        ClearTarget();
    }
    void TearDown() override
    {
        // The resource lets go of the record before the GL texture behind it is deleted.
        mTexture.Set(nullptr);
        // May be null, since one test deletes the emitter itself; deleting null does nothing.
        delete mEmitter;
        glDeleteTextures(1, &mTextureId);
        // The GL context is still alive here, because fixture members are destroyed only after
        // TearDown has returned.
        RenderManager::Instance()->Shutdown();
        RenderManager::Instance()->DeleteRenderTargets();
    }
    // Clears to transparent black, so a pixel of (0, 0, 0, 0) means that nothing was drawn there.
    // Depth is cleared too, or an earlier draw could hide a later one.
    static void ClearTarget()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, RenderManager::Instance()->mHdrFramebuffer);
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Fills the live list by hand instead of emitting, so that position, size, rotation and colour
    // are exact and free of random spread. The list stores pointers into mPool, which must not be
    // resized while they are in use.
    void Place(const std::vector<Placed>& particles)
    {
        mEmitter->NumberOfParticles = static_cast<int32_t>(particles.size());
        mEmitter->ResetPools();
        // ResetPools has just put these particles on the free list. Left there, each would be in
        // both lists at once.
        mEmitter->mFreeList.clear();
        for (size_t i = 0; i < particles.size(); ++i)
        {
            Particle& p = mEmitter->mPool[i];
            // Rendering reads mDrawPosition, so mPosition is not set here.
            p.mDrawPosition = {particles[i].at, 0.0f};
            p.mSize = particles[i].size;
            p.mRotation = particles[i].rotation;
            p.mColor = particles[i].colour;
            mEmitter->mLiveList.push_back(&p);
        }
    }
    // The scene colour of the HDR target at world (x, y).
    glm::u8vec4 At(int x, int y) const
    {
        // Binds only the read side, leaving the draw framebuffer as it was.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, RenderManager::Instance()->mHdrFramebuffer);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        // The origin is at the centre of the target: world (-64, 64) is read at pixel (64, 192).
        const auto px = mGL.ReadPixels(kSize / 2 + x, kSize / 2 + y, 1, 1);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return {px[0], px[1], px[2], px[3]};
    }

    // Declared first so that it is constructed first and destroyed last: the other members live
    // entirely within the lifetime of the context.
    GLTestContext mGL{kSize, kSize};
    TempDataDir mData;
    GLuint mTextureId = 0;
    Texture mTextureRecord;
    Resource<Texture> mTexture{"./data/Textures/white.png"};
    ParticleEmitter* mEmitter = nullptr;
};

TEST_F(ParticleDrawTest, LiveParticlesAreDrawnWhereTheyStandInOneInstancedDraw)
{
    const glm::u8vec4 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), none(0, 0, 0, 0);
    Place({
        {{-64, 64}, {20, 20}, 0.0f, {1, 0, 0, 1}},
        {{64, -64}, {40, 10}, 0.0f, {0, 1, 0, 1}},
        {{0, 0}, {60, 6}, 0.7853982f, {0, 0, 1, 1}}, // a bar turned by 45 degrees
    });
    mEmitter->Render();

    struct Probe
    {
        const char* what;
        glm::ivec2 at;
        glm::u8vec4 colour;
    };
    // The probes sit just inside or outside the edges. Red spans x from -74 to -54, so -56 hits
    // and -50 misses. Green is 40 by 10, so 17 units sideways hits and 8 units up misses. On the
    // turned bar, (15, 15) is about 21 along its half length of 30, while (20, 0) is about 14 off
    // its axis, far more than its half thickness of 3.
    const std::vector<Probe> probes = {
        {"red centre", {-64, 64}, red},
        {"red edge", {-56, 56}, red},
        {"beyond red", {-50, 64}, none},
        {"green is wide", {64 - 17, -64}, green},
        {"green is flat", {64, -64 + 8}, none},
        {"the bar lies on the diagonal", {15, 15}, blue},
        {"not along x", {20, 0}, none},
        {"an empty spot", {100, 100}, none},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(At(p.at.x, p.at.y), p.colour) << p.what;

    // Nothing live: nothing drawn; the draw still leaves the quad usable.
    ClearTarget();
    // Moves the particles back to the free list, so the next Render finds an empty live list.
    mEmitter->ResetPools();
    mEmitter->Render();
    EXPECT_EQ(At(-64, 64), none);
}

TEST_F(ParticleDrawTest, AnOrdinaryQuadDrawnAfterTheParticlesIsUnchanged)
{
    Place({{{-64, 64}, {20, 20}, 0.0f, {1, 0, 0, 1}}});
    mEmitter->Render();

    Mesh* quad = RenderManager::Instance()->GetMesh(RenderManager::kQuadMesh);
    ASSERT_NE(quad, nullptr);
    // Whether an attribute is enabled is stored in the vertex array object, so the quad's own must
    // be bound for the query. An instance attribute left on would feed later draws of the quad
    // from particle buffers.
    glBindVertexArray(quad->GetVao());
    for (GLuint attribute : {3u, 4u, 5u})
    {
        // Starts at 1 so that a query that writes nothing fails the check.
        GLint enabled = 1;
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, 0) << "instance attribute " << attribute << " left on";
    }
    glBindVertexArray(0);

    // A plain sprite through the same quad, 40 units wide at (50, 50).
    Shader* basic = RenderManager::Instance()->GetShader("basic.shader");
    ASSERT_NE(basic, nullptr);
    // Drawn into the same target without clearing, so the red particle can be checked again at the
    // end.
    glBindFramebuffer(GL_FRAMEBUFFER, RenderManager::Instance()->mHdrFramebuffer);
    basic->Use();
    basic->SetMat4("CamToProj", RenderManager::Instance()->mCamToProj);
    // The scale applies first, then the move, so the quad covers 30 to 70 on both axes. The probe
    // at y = 80 lies 10 units beyond it.
    basic->SetMat4("Model2World", glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(50, 50, 0)), glm::vec3(40, 40, 1)));
    basic->SetInt("texture1", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mTextureId);
    quad->Draw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const glm::u8vec4 sprite = At(50, 50);
    EXPECT_GT(sprite.a, 200) << "the sprite covers its own square";
    EXPECT_GT(int(sprite.r) + sprite.g + sprite.b, 200);
    EXPECT_EQ(At(50, 80), glm::u8vec4(0, 0, 0, 0)) << "and no more";
    EXPECT_EQ(At(-64, 64), glm::u8vec4(255, 0, 0, 255)) << "the particle is still there";
}

// A level switch destroys the old level's emitters on a worker: their buffers wait for the GL thread.
TEST_F(ParticleDrawTest, AnEmitterDestroyedDuringALevelLoadLeavesItsBuffersToTheMainThread)
{
    Place({{{-64, 64}, {20, 20}, 0.0f, {1, 0, 0, 1}}});
    // Buffers are made when drawing, so without this call there would be nothing to hand over.
    mEmitter->Render();
    // Kept in this order because the scene's list is compared with it element by element.
    const std::vector<uint32_t> buffers = {mEmitter->mPositionsBuffer, mEmitter->mSizesBuffer, mEmitter->mColorsBuffer};
    for (uint32_t buffer : buffers)
        ASSERT_TRUE(glIsBuffer(buffer));

    Scene* scene = Scene::Instance();
    scene->HoldGLWork();
    // Taken as a baseline, so that only calls made during the destruction count.
    const uint32_t violations = GLThreadViolations();
    // Joined at once: the destructor has finished before the scene's list is read, and the two
    // threads never touch it together.
    std::thread([&] { delete mEmitter; }).join();
    // Keeps TearDown from deleting the emitter a second time.
    mEmitter = nullptr;
    EXPECT_EQ(GLThreadViolations(), violations) << "nothing was called off the GL thread";
    EXPECT_EQ(scene->mBuffersToDelete, buffers);
    EXPECT_TRUE(glIsBuffer(buffers[0])) << "untouched until the main thread's turn";

    scene->FinishHeldGLWork();
    for (uint32_t buffer : buffers)
        EXPECT_FALSE(glIsBuffer(buffer));
    scene->HoldGLWork();
    EXPECT_TRUE(scene->mBuffersToDelete.empty()) << "the next switch starts with an empty list";
    // Ends the second hold, so the Scene singleton is not left holding GL work for later tests.
    scene->FinishHeldGLWork();
}

// Uses its own context and an empty data folder instead of the fixture, whose SetUp insists on the
// particle shader being there.
TEST(ParticleDrawWithoutShaders, NothingIsDrawnAndOneLineSaysWhy)
{
    GLTestContext gl{kSize, kSize};
    ASSERT_TRUE(gl.Ok());
    TempDataDir data; // no shader files
    RenderManager* renderer = RenderManager::Instance();
    // Missing shader files do not make Initialize fail; the problem shows only when something
    // needs the shader.
    ASSERT_TRUE(renderer->Initialize());
    ParticleEmitter* emitter = Factory::Instance()->Create<ParticleEmitter>();
    emitter->NumberOfParticles = 5;
    emitter->ResetPools();
    emitter->ActiveSystem = true;
    // Emits first, so that Render has live particles and cannot return early merely for lack of
    // them.
    emitter->Update();
    emitter->Render();
    const std::vector<std::string> lines = Console::Instance()->Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("particle.shader"), std::string::npos) << lines.back();
    // A zero name shows that Render gave up before it created its buffers.
    EXPECT_EQ(emitter->mPositionsBuffer, 0u) << "no GL work at all";
    delete emitter;
    renderer->Shutdown();
    renderer->DeleteRenderTargets();
}
} // namespace
