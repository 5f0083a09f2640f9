/*
 * Drives the render manager against a real window and OpenGL context and reads the outcome back
 * from GL state, from its frame lists and from counters in the drawables. The fixture creates the
 * window and copies the shaders; tests that need render targets or cameras then call Initialize
 * themselves. Window, Settings, Scene, Console and RenderManager are singletons that outlive a
 * test, so TearDown restores what the tests change and frees the spaces still in the scene.
 * Per-case loops clean up after themselves too, because several cases share one fixture.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Graphics/Camera.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/MaskRenderable.h"
#include "Graphics/ParticleClustersOwner.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/RenderManager.h"
#include "Graphics/SkeletonRenderable.h"
#include "Graphics/Texture.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Space/SpaceTestSupport.h"
#include "Support/TempDataDir.h"

namespace
{
// A component of the given class that counts its updates.
template <class Base>
class Counted : public Base
{
public:
    // Base::Update is not called, so the count is purely the number of calls that arrived and no
    // particle or skeleton work runs.
    void Update() override { ++updates; }
    int updates = 0;
};

// The real window with its GL context, the game's shaders and an initialised render manager. The
// window's pauses after a size change are not waited for.
class RenderManagerWindowTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body but still run TearDown, so TearDown
    // has to cope with a window that was never created.
    void SetUp() override
    {
        // SetFrameClock returns the clock it replaces. It is kept for TearDown, otherwise every
        // later test in the process would run with a wait that does nothing.
        mPreviousClock = SetFrameClock({nullptr, [](uint32_t) {}});
        // Set before Create, so that the window opens at the 640 x 360 the expected pixel values
        // are built on.
        Settings::Instance()->mFullscreen = false;
        Factory::Instance()->RegisterAll();
        mData.CopyGameFolder("data/shaders");
        ASSERT_TRUE(Window::Instance()->Create(640, 360));
    }
    // The order matters: GL objects can only be deleted while their context is current, so
    // targets, spaces and renderer go before the window. The frame lists hold plain pointers to
    // components and are emptied before the spaces owning those components are deleted.
    void TearDown() override
    {
        RenderManager* renderer = RenderManager::Instance();
        renderer->DeleteRenderTargets();
        renderer->ClearFrameLists();
        for (Space* space : Scene::Instance()->mSpaces)
        {
            space->Shutdown();
            delete space;
        }
        Scene::Instance()->mSpaces.clear();
        renderer->Shutdown();
        Window::Instance()->Destroy();
        SetFrameClock(mPreviousClock);
        // Settings is shared by the whole process, and the update test can leave either switch on
        // after its last case or a failed assertion.
        Settings::Instance()->mSpacePartitioning = false;
        Settings::Instance()->mInEditor = false;
    }

    // The scene's list is what TearDown walks to free spaces. A test that deletes its space
    // earlier must take it out of that list first, or it would be deleted twice.
    Space* AddSpace(int order = 0)
    {
        Space* space = Factory::Instance()->Create<Space>();
        space->Order = order;
        Scene::Instance()->mSpaces.push_back(space);
        return space;
    }

    FrameClock mPreviousClock;
    TempDataDir mData;
};

// Starts at zero, so a query that GL rejects leaves values that match no expected size or format.
// The format is the internal one the driver reports.
struct TextureSize
{
    GLint width = 0, height = 0, format = 0;
};

// Reads mip level 0 and leaves no texture bound to the 2D target of the active unit, so callers
// must not count on an earlier binding surviving.
TextureSize SizeOf(uint32_t texture)
{
    TextureSize size;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &size.format);
    glBindTexture(GL_TEXTURE_2D, 0);
    return size;
}

// Resizes 20 times and checks two things: the targets now in use have the new size, and no texture
// name seen on the way is still alive unless it is in use.
TEST_F(RenderManagerWindowTest, TargetsFollowTheWindowWithoutLeakingTextures)
{
    // The mask renderable has a framebuffer and texture of its own. It joins the scene before
    // Initialize, so its target is covered by the very first check as well as by each recreation.
    Space* space = AddSpace();
    auto* mask = Factory::Instance()->Create<MaskRenderable>();
    space->CreateObject("Masked")->AddComponent(mask);
    RenderManager* renderer = RenderManager::Instance();
    ASSERT_TRUE(renderer->Initialize());

    struct Target
    {
        const char* label;
        uint32_t framebuffer;
        std::vector<uint32_t> textures;
    };
    // Builds the list anew on each call, because recreating the targets can change every
    // framebuffer and texture name. A list kept from before a resize would point at deleted
    // objects.
    auto targets = [&] {
        return std::vector<Target>{
            {"HDR", renderer->mHdrFramebuffer, {renderer->mHdrTextures[0], renderer->mHdrTextures[1]}},
            {"blur 0", renderer->mPingPongFramebuffers[0], {renderer->mPingPongTextures[0]}},
            {"blur 1", renderer->mPingPongFramebuffers[1], {renderer->mPingPongTextures[1]}},
            {"mask", mask->mFramebuffer, {mask->mColorTexture}},
        };
    };
    // Expects each framebuffer to be complete and each of its textures to be a 16-bit float RGBA
    // texture of the given size. The label and moment go into the failure message, since the same
    // checks run for four targets at two sizes.
    auto expectTargets = [&](int width, int height, const char* when) {
        for (const Target& target : targets())
        {
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
            EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE))
                << when << " " << target.label;
            for (uint32_t texture : target.textures)
            {
                const TextureSize size = SizeOf(texture);
                EXPECT_EQ(size.width, width) << when << " " << target.label;
                EXPECT_EQ(size.height, height) << when << " " << target.label;
                EXPECT_EQ(size.format, GL_RGBA16F) << when << " " << target.label;
            }
        }
        // Draw buffers are state of the bound framebuffer, so the HDR one is bound before the
        // query. Without attachment 1 as the second draw buffer, the second HDR texture would
        // receive nothing from the shaders.
        glBindFramebuffer(GL_FRAMEBUFFER, renderer->mHdrFramebuffer);
        GLint drawBuffer1 = 0;
        glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffer1);
        EXPECT_EQ(drawBuffer1, GL_COLOR_ATTACHMENT1) << when;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint depthWidth = 0;
        // The depth buffer is a renderbuffer, not a texture, so it needs its own query; its width
        // stands for its size here.
        glBindRenderbuffer(GL_RENDERBUFFER, renderer->mDepthRenderbuffer);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &depthWidth);
        EXPECT_EQ(depthWidth, width) << when;
    };
    expectTargets(640, 360, "at start");

    // Collects each texture name in use before a recreation. It is a set because GL may hand out a
    // freed name again, which would otherwise appear several times.
    std::set<uint32_t> everMade;
    for (int i = 0; i < 20; ++i)
    {
        for (const Target& target : targets())
            everMade.insert(target.textures.begin(), target.textures.end());
        // As a resolution change does it: the window, then the targets.
        const bool wide = i % 2 == 0 || i == 19;
        // Even rounds use 1600 x 900 and odd ones 800 x 450, but round 19 is wide as well. The
        // loop so ends on the size checked below, and the last round recreates the targets at an
        // unchanged size.
        Window::Instance()->ChangeResolution(wide ? 1600.0f : 800.0f, wide ? 900.0f : 450.0f);
        // Deleting comes first: creating stores new names in the same members, and the old ones
        // would then be lost without being freed.
        renderer->DeleteRenderTargets();
        renderer->CreateRenderTargets();
    }
    ASSERT_EQ(Window::Instance()->GetSize(), (std::pair<int32_t, int32_t>{1600, 900}));
    expectTargets(1600, 900, "after 20 resizes");
    std::set<uint32_t> current;
    for (const Target& target : targets())
        current.insert(target.textures.begin(), target.textures.end());
    // A name in the current set may be an old one that GL reused, so being alive proves nothing
    // against it. Names outside the set belong to replaced textures and must be gone.
    for (uint32_t name : everMade)
    {
        if (!current.count(name))
        {
            EXPECT_FALSE(glIsTexture(name)) << "texture " << name << " outlived its target";
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The rectangle holds two corners, not a corner and a size: left, bottom, right, top as fractions.
// For {0.1, 0.2, 0.6, 0.9} in 640 x 360 that gives x 64, y 72, width 0.5 * 640 = 320 and height
// 0.7 * 360 = 252.
TEST_F(RenderManagerWindowTest, ViewportAndScissorComeFromFractionsOfTheWindow)
{
    struct Case
    {
        ViewportRect rect;
        glm::ivec4 box; // x, y, width, height in pixels of the 640 x 360 window
    };
    // In the last row 0.333 * 640 = 213.12 and the width is 0.334 * 640 = 213.76; both become 213,
    // so rounding to the nearest pixel would fail this row.
    const std::vector<Case> cases = {
        {{0, 0, 1, 1}, {0, 0, 640, 360}},
        {{0.1f, 0.2f, 0.6f, 0.9f}, {64, 72, 320, 252}},
        {{0, 0, 0.2f, 0.2f}, {0, 0, 128, 72}}, // the editor's preview corner
        {{0.333f, 0.5f, 0.667f, 1}, {213, 180, 213, 180}}, // fractions of pixels are cut off
    };
    for (const Case& c : cases)
    {
        // One call has to set both boxes. Viewport and scissor are read back separately, because a
        // stale scissor would clip drawing even with the right viewport.
        SetViewportFromRect(c.rect);
        glm::ivec4 viewport, scissor;
        glGetIntegerv(GL_VIEWPORT, &viewport[0]);
        glGetIntegerv(GL_SCISSOR_BOX, &scissor[0]);
        EXPECT_EQ(viewport, c.box) << c.box.x << " " << c.box.y;
        EXPECT_EQ(scissor, c.box) << c.box.x << " " << c.box.y;
    }
}

TEST_F(RenderManagerWindowTest, TheFontTextureIsReadOnceAndNotKeptWhenItDoesNotDecode)
{
    RenderManager* renderer = RenderManager::Instance();
    // Text under a .png name makes the decoder fail. The getter must stay null afterwards, or the
    // good file written next would never be tried.
    mData.Write("data/Fonts/edo.png", "not a picture");
    EXPECT_EQ(renderer->LoadFontTexture(), nullptr);
    EXPECT_EQ(renderer->GetFontTexture(), nullptr);

    // Two opaque RGBA pixels, black then white: 2 pixels * 4 channels = 8 bytes, which is also the
    // row stride passed to the writer.
    const std::vector<uint8_t> grey = {0, 0, 0, 255, 255, 255, 255, 255};
    ASSERT_TRUE(stbi_write_png((mData.Root() + "/data/Fonts/edo.png").c_str(), 2, 1, 4, grey.data(), 8));
    Texture* font = renderer->LoadFontTexture();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(renderer->GetFontTexture(), font);
    EXPECT_NE(font->GetId(), 0u);
    EXPECT_EQ(font->GetWidth(), 2);
    EXPECT_EQ(font->GetPixels(), nullptr) << "freed once uploaded";
    // With the file spoilt again, a second read would yield null. Getting the same pointer back
    // therefore shows that the registered texture was used.
    mData.Write("data/Fonts/edo.png", "not a picture");
    EXPECT_EQ(renderer->LoadFontTexture(), font) << "registered: the file is not read again";
}

// A framebuffer without attachments is incomplete by the OpenGL rules, which gives a failure that
// does not depend on the driver's format support.
TEST_F(RenderManagerWindowTest, AnIncompleteTargetGetsOneLine)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer); // nothing attached
    const size_t before = Console::Instance()->Lines().size();
    EXPECT_FALSE(CheckFramebuffer("under test"));
    const std::vector<std::string> lines = Console::Instance()->Lines();
    // The console keeps at most 100 lines. With 40 lines before, 41 are expected; with 100 before,
    // the count stays at 100, so the text of the last line is what proves the report was added.
    ASSERT_EQ(lines.size(), std::min<size_t>(before + 1, 100));
    EXPECT_NE(lines.back().find("under test"), std::string::npos) << lines.back();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
}

// What one RenderManager::Update reaches, for a camera, self-updating drawables near it and far
// from it, and components of other classes under the drawables' names.
TEST_F(RenderManagerWindowTest, UpdateReachesCamerasAlwaysAndDrawablesOutsideTheEditor)
{
    struct Case
    {
        const char* label;
        bool partitioning; // the setting
        bool partitioned;  // the space
        bool inEditor;
        bool spaceEnabled;
        bool nearUpdated;
        bool farUpdated;
    };
    // Far drawables are left out only when the setting and the space both ask for partitioning.
    // The editor leaves out near and far alike, whatever the partitioning, and a disabled space
    // changes nothing.
    const std::vector<Case> cases = {
        {"plain space", false, false, false, true, true, true},
        {"in the editor only cameras", false, false, true, true, false, false},
        {"a disabled space all the same", false, false, false, false, true, true},
        {"the setting on, the space not partitioned", true, false, false, true, true, true},
        {"a partitioned space without the setting", false, true, false, true, true, true},
        {"partitioned: the active set only", true, true, false, true, true, false},
        {"partitioned, in the editor", true, true, true, true, false, false},
    };
    RenderManager* renderer = RenderManager::Instance();
    ASSERT_TRUE(renderer->Initialize());
    for (const Case& c : cases)
    {
        // Each case gets its own space and components, so every counter starts at zero and the
        // expected count is exactly 1 or 0.
        Space* space = AddSpace();
        space->mSpacePartitioningEnabled = c.partitioned;
        GameObject* cameraObject = MakeObjectAt(*space, "Camera", {0, 0, 20});
        auto* camera = Factory::Instance()->Create<CameraComponent>();
        cameraObject->AddComponent(camera);

        struct Drawables
        {
            Counted<ParticleEmitter>* emitter;
            Counted<ParticleClustersOwner>* cluster;
            Counted<SkeletonRenderable>* skeleton;
            Renderable* sprite;
        };
        // Puts one drawable of each kind on a single object. The three self-updating ones are made
        // with new because they are the counting subclasses; the plain sprite comes from the
        // factory and is checked through the collected list instead.
        auto place = [&](const char* objectName, glm::vec3 at) {
            GameObject* object = MakeObjectAt(*space, objectName, at);
            Drawables d{new Counted<ParticleEmitter>(), new Counted<ParticleClustersOwner>(),
                        new Counted<SkeletonRenderable>(), Factory::Instance()->Create<Renderable>()};
            object->AddComponent(d.emitter);
            object->AddComponent(d.cluster);
            object->AddComponent(d.skeleton);
            object->AddComponent(d.sprite);
            return d;
        };
        const Drawables nearby = place("Near", {10, 10, 0});
        const Drawables far = place("Far", {30000, 0, 0});
        // A level file may name a component of another class after a drawable.
        std::vector<Counted<IComp>*> foreign;
        for (const char* posingAs : {"ParticleEmitter", "ParticleClustersOwner", "SkeletonRenderable", "CameraComponent"})
        {
            // Carries a drawable's name without being of its class. A renderer that trusted the
            // name and cast the pointer would treat it as the wrong type; a count of 0 shows it
            // was passed over.
            auto* impostor = new Counted<IComp>();
            impostor->SetName(posingAs);
            MakeObjectAt(*space, std::string("Posing as ") + posingAs, {20, 20, 0})->AddComponent(impostor);
            foreign.push_back(impostor);
        }
        // The grid is filled after all objects stand at their positions, and before the space's
        // Update, so that the active set can tell near from far.
        space->FillGrid(true);
        space->FillGrid(false);
        space->SetEnabled(c.spaceEnabled);
        Settings::Instance()->mSpacePartitioning = c.partitioning;
        Settings::Instance()->mInEditor = c.inEditor;
        // The space runs before the renderer, as the renderer reads what is active. The counters
        // span both calls, so an expected 1 also rules out an update by each of them.
        space->Update();

        renderer->Update();
        // The camera is checked in every case without a condition, including the editor and the
        // disabled space. The first projection entry of an orthographic camera is 2 / width, here
        // a width of 1280 units.
        EXPECT_NE(camera->GetView(), glm::mat4(0.0f)) << c.label;
        EXPECT_FLOAT_EQ(camera->GetProjection()[0][0], 2.0f / 1280.0f) << c.label;
        for (auto [drawables, expected] : {std::pair{nearby, c.nearUpdated}, std::pair{far, c.farUpdated}})
        {
            const int times = expected ? 1 : 0;
            EXPECT_EQ(drawables.emitter->updates, times) << c.label;
            EXPECT_EQ(drawables.cluster->updates, times) << c.label;
            EXPECT_EQ(drawables.skeleton->updates, times) << c.label;
        }
        for (const Counted<IComp>* impostor : foreign)
            EXPECT_EQ(impostor->updates, 0) << c.label << ": " << impostor->GetName();
        // Comparing whole vectors also fixes the number of entries: the far drawables and the
        // impostors must be absent, not merely the near ones present.
        if (c.partitioning && c.partitioned)
        {
            EXPECT_EQ(renderer->mCollectedRenderables, std::vector<Renderable*>{nearby.sprite}) << c.label;
            EXPECT_EQ(renderer->mCollectedEmitters, std::vector<ParticleEmitter*>{nearby.emitter}) << c.label;
            EXPECT_EQ(renderer->mCollectedClusters, std::vector<ParticleClustersOwner*>{nearby.cluster}) << c.label;
            EXPECT_EQ(renderer->mCollectedSkeletons, std::vector<SkeletonRenderable*>{nearby.skeleton}) << c.label;
            EXPECT_TRUE(renderer->mCollectedMasks.empty()) << c.label;
        }
        // The space leaves the scene before it is deleted, so TearDown cannot delete it again, and
        // the frame lists drop their pointers before the components are freed.
        Scene::Instance()->mSpaces.pop_back();
        renderer->ClearFrameLists();
        space->Shutdown();
        delete space;
    }
}

TEST_F(RenderManagerWindowTest, CtrlRResetsTheEditorCameraOnlyWithLeftCtrlAlreadyHeld)
{
    struct Key
    {
        SDL_Scancode key;
        bool down;
    };
    struct Case
    {
        const char* label;
        // The outer vector is one entry per frame, the inner one the key events arriving in that
        // frame. An empty inner vector is a frame without input.
        std::vector<std::vector<Key>> frames;
        bool reset;
    };
    const SDL_Scancode ctrl = SDL_SCANCODE_LCTRL, r = SDL_SCANCODE_R;
    // The reset needs R to go down in a frame that began with left Ctrl held. In the fifth row
    // both go down together in frame 1, which does nothing; R is released in frame 2, and its new
    // press in frame 3 resets.
    const std::vector<Case> cases = {
        {"Ctrl and R in the same frame", {{{ctrl, true}, {r, true}}}, false},
        {"Ctrl held, then R", {{{ctrl, true}}, {{r, true}}}, true},
        {"R held first, then Ctrl", {{{r, true}}, {{ctrl, true}}, {}}, false},
        {"right Ctrl held, then R", {{{SDL_SCANCODE_RCTRL, true}}, {{r, true}}}, false},
        {"R again with Ctrl still held", {{{ctrl, true}, {r, true}}, {{r, false}}, {{r, true}}}, true},
        {"R alone", {{}, {{r, true}}}, false},
    };
    RenderManager* renderer = RenderManager::Instance();
    ASSERT_TRUE(renderer->Initialize());
    InputManager* input = InputManager::Instance();
    const Uint32 window = SDL_GetWindowID(Window::Instance()->GetSDLWindow());
    // Plays one frame through SDL's real event queue: the input manager takes the events in, the
    // renderer reacts, and EndFrame closes the frame's input. A failed ASSERT leaves only this
    // lambda, not the test.
    auto frame = [&](const std::vector<Key>& keys) {
        for (const Key& k : keys)
        {
            SDL_Event e{};
            e.type = k.down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = k.down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = k.key;
            e.key.windowID = window;
            e.common.timestamp = SDL_GetTicks();
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        input->Update();
        renderer->Update();
        input->EndFrame();
    };
    for (const Case& c : cases)
    {
        // Position, angle and size all start away from their reset values, so each can show on its
        // own whether the reset happened.
        EditorCamera* camera = renderer->GetEditorCamera();
        camera->mPosition = {300, -40, 20};
        camera->mAngle = 0.5f;
        camera->SetSize({2560, 1440});
        for (const std::vector<Key>& keys : c.frames)
            frame(keys);
        // Comparing the equality with the expected flag lets one line serve both outcomes: reset
        // rows need the default position, the others need it not to be there.
        EXPECT_EQ(camera->mPosition == glm::vec3(0, 0, 20), c.reset) << c.label;
        EXPECT_EQ(camera->GetSize() == glm::vec2(1280, 720), c.reset) << c.label;
        EXPECT_EQ(camera->mAngle == 0.0f, c.reset) << c.label;
        // Releases every key a case may have pressed, then runs an empty frame, so no held key or
        // fresh release reaches the next case.
        frame({{ctrl, false}, {SDL_SCANCODE_RCTRL, false}, {r, false}});
        frame({});
    }
}

TEST_F(RenderManagerWindowTest, SpacesSortByOrderAndTheFrameListsEmpty)
{
    // Added as 2, 1, 7, so neither the order of adding nor its reverse passes for the sorted one.
    Space* second = AddSpace(2);
    Space* first = AddSpace(1);
    Space* last = AddSpace(7);
    RenderManager* renderer = RenderManager::Instance();
    renderer->SortSpaces();
    EXPECT_EQ(renderer->mSortedSpaces, (std::vector<Space*>{first, second, last}));

    // These live on the stack and belong to no space. The lists only point at them, so
    // ClearFrameLists must run before the test returns.
    ParticleEmitter a, b;
    ParticleClustersOwner owner, other;
    Renderable sprite;
    // The emitter is listed twice on purpose: removing it once turns {a, b, a} into {b, a}, so the
    // remaining entries also keep their order.
    renderer->mCollectedEmitters = {&a, &b, &a};
    renderer->mCollectedClusters = {&owner, &other};
    renderer->RemoveParticleEmitter(&a);
    EXPECT_EQ(renderer->mCollectedEmitters, (std::vector<ParticleEmitter*>{&b, &a})) << "the first one only";
    renderer->RemoveParticleCluster(&other);
    renderer->RemoveParticleCluster(&other); // no longer listed: nothing
    EXPECT_EQ(renderer->mCollectedClusters, std::vector<ParticleClustersOwner*>{&owner});

    renderer->mCollectedRenderables = {&sprite};
    renderer->mTranslucentQueue = {&sprite};
    renderer->ClearFrameLists();
    EXPECT_TRUE(renderer->mCollectedRenderables.empty());
    EXPECT_TRUE(renderer->mCollectedEmitters.empty());
    EXPECT_TRUE(renderer->mCollectedClusters.empty());
    EXPECT_TRUE(renderer->mTranslucentQueue.empty());
}
} // namespace
