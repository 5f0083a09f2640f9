#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Core/Factory.h"

#include "Core/GameObject.h"
#include "Editor/Menus.h"
#include "Engine/InputManager.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Resource.h"
#include "Engine/Settings.h"
#include "Space/Level.h"
#include "Engine/ThreadPool.h"
#include "Graphics/GLThread.h"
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

    GLTestContext mGL;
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

    // Holds the loader's mutex until three loading frames were drawn, so the load waits for them.
    std::atomic<bool> holding{false};
    std::thread gate([&] {
        std::lock_guard<std::mutex> lock(MultithreadedLoader::Instance()->mLoadMutex);
        holding = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (mScene->mLoadingFrames.load() < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!holding)
        std::this_thread::yield();

    mScene->EndFrame();
    gate.join();

    EXPECT_GE(mScene->mLoadingFrames.load(), 3u);
    EXPECT_EQ(GLThreadViolations(), 0u);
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
    menus->mLoadDone = false;

    std::atomic<bool> finished{false};
    MultithreadedLoader::Instance()->PostLockedLoad([menus] { PlayLevelTask(menus); }, finished);
    while (!MultithreadedLoader::LoadFinished(finished))
        std::this_thread::yield();

    EXPECT_TRUE(menus->mLoadDone);
    EXPECT_FALSE(Settings::Instance()->mInEditor);
    EXPECT_EQ(CountingComp::sInitializeCalls, 1);
    EXPECT_NE(mDir.Read("data/Levels/Edit.lvl").find("\"Added\""), std::string::npos);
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
