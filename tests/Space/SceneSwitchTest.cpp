#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Core/TCreator.h"
#include <stdexcept>

#include "Core/GameObject.h"
#include "Editor/EditorCommands.h"
#include "Editor/Menus.h"
#include "Engine/InputManager.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Resource.h"
#include "Engine/Settings.h"
#include "Space/Level.h"
#include "Engine/ThreadPool.h"
#include "Graphics/GLThread.h"
#include "Graphics/RenderManager.h"
#include "Platform/FileSystem.h"
#include "SceneTestSupport.h"
#include "Space/LevelTasks.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/GLTestContext.h"

namespace
{
class SceneSwitchTest : public SceneTestBase, public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mGL.Ok());
        MultithreadedLoader::Instance();
        Factory::Instance()->RegisterAll();
        mDir.Write("data/Archetypes/TavikLoading.archetype", ReadFixture("levels/TavikLoading.archetype"));
    }

    // Puts a counting component into the live "Main" space, as a started level would have.
    void AddLiveComponent()
    {
        GameObject* object = mScene->GetMainSpace()->CreateObject("Live");
        object->AddComponent(new CountingComp());
    }

    // Holds the loader's mutex until the loading screen has drawn the given frames, so the load
    // waits for them; whileHeld then runs, the mutex still held. Returns once the mutex is held.
    std::thread HoldLoadFor(unsigned frames, std::function<void()> whileHeld = {})
    {
        std::atomic<bool> holding{false};
        std::thread gate([this, frames, whileHeld, &holding] {
            std::lock_guard<std::mutex> lock(MultithreadedLoader::Instance()->mLoadMutex);
            holding = true;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (mScene->mLoadingFrames.load() < frames && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (whileHeld)
                whileHeld();
        });
        while (!holding)
            std::this_thread::yield();
        return gate;
    }

    GLTestContext mGL{1280, 720};
};
} // namespace

// The loading screen keeps drawing while the worker is held back, then the new level is in play.
TEST_F(SceneSwitchTest, LoadingScreenRunsWhileTheWorkerLoads)
{
    ASSERT_TRUE(ThreadPool::Instance()->Start(2));
    ASSERT_TRUE(mScene->LoadLevel(PlaceLevel("edge/level_a.lvl", "A.lvl")));
    const std::string city = PlaceLevel("edge/next.lvl", "CityLevel.lvl");
    mScene->RequestLevel(city);
    mScene->mLevelChangeRequested = true;

    std::thread gate = HoldLoadFor(3);

    mScene->EndFrame();
    gate.join();

    EXPECT_GE(mScene->mLoadingFrames.load(), 3u);
    EXPECT_EQ(GLThreadViolations(), mViolationsAtStart);
    EXPECT_EQ(mScene->GetCurrentLevelPath(), city);
    EXPECT_EQ(SpaceNames(), (std::vector<std::string>{"Main", "HUD"}));
    EXPECT_EQ(mScene->GetName(), "Next");
    ASSERT_NE(mScene->mLastGameplayLevel, nullptr);
    EXPECT_EQ(mScene->mLastGameplayLevel->GetPath(), city);
    EXPECT_FALSE(mScene->mLevelChangeRequested);
    EXPECT_TRUE(mScene->mGLWorkAllowed);
    EXPECT_TRUE(Menus::Instance()->mGLWorkAllowed);
    EXPECT_TRUE(mScene->mLoaderFinished.load());
    ASSERT_NE(mScene->mLoadingObject, nullptr);
    EXPECT_TRUE(mScene->mLoadingObject->GetComponents().empty()) << "shut down after the screen";
    // The loader's mutex is free again.
    EXPECT_TRUE(MultithreadedLoader::Instance()->mLoadMutex.try_lock());
    MultithreadedLoader::Instance()->mLoadMutex.unlock();
}

namespace
{
constexpr int kViewSize = 256;

// A switch into a level whose spaces are made on the worker, with the line shader in place so that
// the new spaces can draw their debug lines once the switch is over.
class SwitchLinesTest : public SceneSwitchTest
{
protected:
    void SetUp() override
    {
        SceneSwitchTest::SetUp();
        mDir.CopyGameFolder("data/shaders");
        ASSERT_TRUE(RenderManager::Instance()->Initialize());
        glViewport(0, 0, kViewSize, kViewSize);
    }
    void TearDown() override
    {
        mScene->Clear();
        RenderManager::Instance()->Shutdown();
    }

    glm::u8vec4 Pixel(int x, int y) const
    {
        // The fixture's camera sees 1280 x 720 units in the 1280 x 720 frame (the window's stored
        // size); the cases name pixels of the 256-pixel square around the centre.
        const std::vector<uint8_t> px = mGL.ReadPixels(x + 512, y + 232, 1, 1);
        return {px[0], px[1], px[2], px[3]};
    }
};
} // namespace

// Spaces built on the worker wait for their line batch; the main thread prepares it after the load,
// between the flags going off before the task and on again after it.
TEST_F(SwitchLinesTest, SpacesLoadedOnTheWorkerDrawTheirLinesAfterTheSwitch)
{
    ASSERT_TRUE(ThreadPool::Instance()->Start(1));
    ASSERT_TRUE(mScene->LoadLevel(PlaceLevel("edge/level_a.lvl", "A.lvl")));
    ASSERT_TRUE(mScene->mSpacesAwaitingLineMesh.empty()) << "made on the main thread: ready at once";
    const std::string next = PlaceLevel("edge/camera_level.lvl", "Lines.lvl");
    mScene->RequestLevel(next);
    mScene->mLevelChangeRequested = true;

    // Holds the load back until two loading frames were drawn and notes what the flags said then.
    struct Seen
    {
        bool sceneGLWork = true, menusGLWork = true, loaderFinished = true;
    } seen;
    std::thread gate = HoldLoadFor(2, [&] {
        seen = {mScene->mGLWorkAllowed, Menus::Instance()->mGLWorkAllowed, mScene->mLoaderFinished.load()};
    });

    mScene->EndFrame();
    gate.join();

    EXPECT_FALSE(seen.sceneGLWork);
    EXPECT_FALSE(seen.menusGLWork);
    EXPECT_FALSE(seen.loaderFinished);
    EXPECT_TRUE(mScene->mGLWorkAllowed);
    EXPECT_TRUE(Menus::Instance()->mGLWorkAllowed);
    EXPECT_EQ(GLThreadViolations(), mViolationsAtStart);
    ASSERT_EQ(mScene->GetCurrentLevelPath(), next);
    ASSERT_EQ(SpaceNames(), (std::vector<std::string>{"Main", "HUD"}));
    EXPECT_TRUE(mScene->mSpacesAwaitingLineMesh.empty());
    for (const Space* space : mScene->GetSpaces())
        EXPECT_TRUE(space->HasLineBatch()) << space->GetName();

    // The next game frame: lines drawn into the new space show through its loaded camera, one world
    // unit per pixel, (x, y) at pixel (128 + x, 128 + y).
    Space* main = mScene->GetMainSpace();
    const glm::vec4 red(1, 0, 0, 1);
    main->DrawDebugLine2D({-100.5f, 40.5f}, {100.5f, 40.5f}, red);
    main->DrawDebugCircle(glm::vec2(0.5f, 0.5f), 60.0f, red);
    EXPECT_EQ(main->GetLineVertexCount(), 42);
    RenderManager::Instance()->Update();
    RenderManager::Instance()->RenderGame();
    EXPECT_EQ(Pixel(128, 168), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(60, 168), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(188, 129), glm::u8vec4(255, 0, 0, 255)) << "the circle, just above its right end";
    EXPECT_EQ(Pixel(128, 128), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(main->GetLineVertexCount(), 0);
}

namespace
{
struct FailedSwitch
{
    const char* what;
    const char* nextFixture; // placed as the next level, then made unreadable as the case says
    bool removeFile;
    bool noNextLevel;
};
void PrintTo(const FailedSwitch& c, std::ostream* os)
{
    *os << c.what;
}
class FailedSwitchTest : public SceneSwitchTest, public ::testing::WithParamInterface<FailedSwitch>
{
};
} // namespace

// Play goes on in the current level, whose components are not started a second time.
TEST_P(FailedSwitchTest, PlayGoesOnInTheCurrentLevel)
{
    const FailedSwitch& c = GetParam();
    ASSERT_TRUE(ThreadPool::Instance()->Start(2));
    const std::string current = PlaceLevel("edge/level_a.lvl", "A.lvl");
    ASSERT_TRUE(mScene->LoadLevel(current));
    AddLiveComponent();
    const std::string next = PlaceLevel(c.nextFixture, "Next.lvl");
    mScene->RequestLevel(next);
    if (c.removeFile)
        FileSystem::RemoveFile(next);
    if (c.noNextLevel)
        mScene->mNextLevel = nullptr;
    mScene->mLevelChangeRequested = true;

    mScene->EndFrame();

    EXPECT_EQ(CountingComp::sInitializeCalls, 0) << c.what;
    EXPECT_NE(mScene->FindObjectByName("Live"), nullptr) << c.what;
    EXPECT_EQ(mScene->GetCurrentLevelPath(), current) << c.what;
    ASSERT_NE(mScene->mNextLevel, nullptr) << c.what;
    EXPECT_EQ(mScene->mNextLevel->GetPath(), current) << c.what;
    EXPECT_FALSE(mScene->mLevelChangeRequested);
    EXPECT_TRUE(mScene->mGLWorkAllowed);
    EXPECT_TRUE(MultithreadedLoader::Instance()->mLoadMutex.try_lock());
    MultithreadedLoader::Instance()->mLoadMutex.unlock();
}

INSTANTIATE_TEST_SUITE_P(Switch, FailedSwitchTest,
                         ::testing::Values(FailedSwitch{"file gone", "edge/next.lvl", true, false},
                                           FailedSwitch{"not JSON", "malformed/not_json.lvl", false, false},
                                           FailedSwitch{"empty file", "malformed/empty.lvl", false, false},
                                           FailedSwitch{"wrong type", "malformed/space_uid_text.lvl", false, false},
                                           FailedSwitch{"no next level", "edge/next.lvl", false, true}));

// A load that is over before the screen starts draws no loading frame.
TEST_F(SceneSwitchTest, NoLoadingFrameWhenTheLoadIsAlreadyOver)
{
    // No workers: the load runs at once on this thread.
    ASSERT_TRUE(mScene->LoadLevel(PlaceLevel("edge/level_a.lvl", "A.lvl")));
    const std::string next = PlaceLevel("edge/next.lvl", "Next.lvl");
    mScene->RequestLevel(next);
    mScene->mLevelChangeRequested = true;
    mScene->EndFrame();
    EXPECT_EQ(mScene->mLoadingFrames.load(), 0u);
    EXPECT_EQ(mScene->GetCurrentLevelPath(), next);
    EXPECT_EQ(mScene->mLastGameplayLevel, nullptr);
}

TEST_F(SceneSwitchTest, EditorPlaySavesAndLeavesTheEditor)
{
    ASSERT_TRUE(ThreadPool::Instance()->Start(1));
    const std::string level = PlaceLevel("edge/level_a.lvl", "Edit.lvl");
    ASSERT_TRUE(mScene->LoadLevel(level));
    mScene->GetOrCreateSpace("Added");
    AddLiveComponent();
    Settings::Instance()->mInEditor = true;
    Menus* menus = Menus::Instance();
    menus->mPlayLoadDone = false;

    std::atomic<bool> finished{false};
    MultithreadedLoader::Instance()->PostLockedLoad([menus] { PlayLevelTask(menus); }, finished);
    while (!MultithreadedLoader::LoadFinished(finished))
        std::this_thread::yield();

    EXPECT_TRUE(menus->mPlayLoadDone.load(std::memory_order_acquire));
    EXPECT_FALSE(Settings::Instance()->mInEditor);
    EXPECT_EQ(CountingComp::sInitializeCalls, 1);
    EXPECT_NE(mDir.Read("data/Levels/Edit.lvl").find("\"Added\""), std::string::npos);
}

// Without a pool worker the editor's Play runs its task here, so it ends: no loading frame, the
// game started and GL work allowed again.
TEST_F(SceneSwitchTest, EditorPlayWithoutWorkersRunsInline)
{
    ASSERT_EQ(ThreadPool::Instance()->WorkerCount(), 0u);
    const std::string level = PlaceLevel("edge/level_a.lvl", "Edit.lvl");
    ASSERT_TRUE(mScene->LoadLevel(level));
    AddLiveComponent();
    Settings::Instance()->mInEditor = true;

    EditorCommands::Play();

    Menus* menus = Menus::Instance();
    EXPECT_TRUE(menus->mPlayLoadDone.load());
    EXPECT_TRUE(MultithreadedLoader::LoadFinished(menus->mPlayFinished));
    EXPECT_FALSE(Settings::Instance()->mInEditor);
    EXPECT_EQ(CountingComp::sInitializeCalls, 1);
    EXPECT_EQ(mScene->mLoadingFrames.load(), 0u);
    EXPECT_TRUE(menus->mGLWorkAllowed);
    EXPECT_TRUE(mScene->mGLWorkAllowed);
    EXPECT_EQ(GLThreadViolations(), mViolationsAtStart);
    ASSERT_NE(menus->mLoadingObject, nullptr);
    EXPECT_TRUE(menus->mLoadingObject->GetComponents().empty());
}

// Escape flips the pause; the scene's spaces follow it by name, and resuming closes the pages.
TEST_F(SceneSwitchTest, EscapePausesTheGameSpacesAndResumingClosesThePages)
{
    for (const char* name : {"Main", "PauseMenu", "HUD", "Settings", "Credits"})
        mScene->GetOrCreateSpace(name)->SetEnabled(std::string(name) != "PauseMenu");
    InputManager* input = InputManager::Instance();
    auto pressEscape = [input] {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
        {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&event);
            input->Update();
            Settings::Instance()->Update();
            input->EndFrame();
        }
    };
    auto enabled = [this](const char* name) { return mScene->FindSpace(name)->enabled; };

    pressEscape();
    ASSERT_TRUE(Settings::Instance()->mPaused);
    EXPECT_FALSE(enabled("Main"));
    EXPECT_TRUE(enabled("PauseMenu"));
    EXPECT_FALSE(enabled("HUD"));
    EXPECT_TRUE(enabled("Settings")) << "pages stay open while paused";

    pressEscape();
    ASSERT_FALSE(Settings::Instance()->mPaused);
    EXPECT_TRUE(enabled("Main"));
    EXPECT_FALSE(enabled("PauseMenu"));
    EXPECT_TRUE(enabled("HUD"));
    EXPECT_FALSE(enabled("Settings"));
    EXPECT_FALSE(enabled("Credits"));
}

namespace
{
// Fails when play starts on it, as a broken component of a new level might.
class ThrowingComp : public IComp
{
public:
    ThrowingComp() : IComp("ThrowingComp") {}
    void Initialize() override { throw std::runtime_error("broken component"); }
};
} // namespace

// A load that runs on this thread (no workers) has the same guard as one on a worker: the failure
// is one console line and the frame goes on with the switch ended.
TEST_F(SceneSwitchTest, FailureOfALoadWithoutWorkersStaysInTheLoad)
{
    Factory::Instance()->Register("ThrowingComp", new TCreator<ThrowingComp>());
    ASSERT_EQ(ThreadPool::Instance()->WorkerCount(), 0u);
    ASSERT_TRUE(mScene->LoadLevel(PlaceLevel("edge/level_a.lvl", "A.lvl")));
    mDir.Write("data/Levels/Broken.lvl", R"({"spaces": [{"name": "Main", "objects": [
        {"name": "Bad", "components": [{"_type": "ThrowingComp"}]}]}]})");
    mScene->RequestLevel("./data/Levels/Broken.lvl");
    mScene->mLevelChangeRequested = true;

    EXPECT_NO_THROW(mScene->EndFrame());

    EXPECT_NE(LastConsoleLine().find("broken component"), std::string::npos) << LastConsoleLine();
    EXPECT_FALSE(mScene->mLevelChangeRequested);
    EXPECT_TRUE(mScene->mGLWorkAllowed);
    EXPECT_TRUE(MultithreadedLoader::LoadFinished(mScene->mLoaderFinished));
    EXPECT_TRUE(MultithreadedLoader::Instance()->mLoadMutex.try_lock());
    MultithreadedLoader::Instance()->mLoadMutex.unlock();
}
