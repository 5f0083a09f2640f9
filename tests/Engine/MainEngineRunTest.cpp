#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Core/Singleton.h"
#include "Core/TypeInfo.h"
#include "Engine/Console.h"
#include "Engine/MainEngine.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"
#include "Support/TempDataDir.h"

namespace
{
// The whole life of the engine in this process: start-up, frames, shutdown, against a temporary
// data folder and home.
class MainEngineRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* home = getenv("HOME"))
            mHome = home;
        setenv("HOME", mDir.Root().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        mDir.Write("home/.keep", "");
    }
    void TearDown() override { setenv("HOME", mHome.c_str(), 1); }

    TempDataDir mDir;
    std::string mHome;
};

TEST_F(MainEngineRunTest, LogLineThatIsNotUtf8NeverStopsTheSaves)
{
    mDir.Write("data/Settings.txt", R"({"console_to_text": true})");
    mDir.Write("data/temp/stale.json", "{}");
    mDir.Write("data/Dialogues/.keep", "");
    MainEngine* engine = MainEngine::Instance();
    ASSERT_TRUE(engine->Initialize());
    EXPECT_FALSE(mDir.Exists("data/temp/stale.json")) << "start-up empties the journal folder";
    EXPECT_TRUE(mDir.Exists("data/temp"));
    EXPECT_EQ(engine->mCheckpointFolder, mDir.Root() + "/Documents/VorlunesCheckpoints/");

    Console::Instance()->Print("bad bytes %s\n", "\xff\xfe\xc3");
    engine->RunFrames(3, 1.0 / 60.0);
    // Shutting down from the editor also clears the scene, which game mode leaves to the process.
    engine->StopPlaying();
    engine->RunFrames(2, 1.0 / 60.0);
    engine->Shutdown();

    nlohmann::json log;
    ASSERT_TRUE(JsonFile::Read("./data/Console_output.txt", log));
    ASSERT_TRUE(log.is_array());
    EXPECT_NE(JsonFile::Dump(log).find("bad bytes"), std::string::npos);
    nlohmann::json settings;
    EXPECT_TRUE(JsonFile::Read("./data/Settings.txt", settings));
    EXPECT_EQ(settings.value("console_to_text", false), true);
    nlohmann::json dialogues;
    ASSERT_TRUE(JsonFile::Read("./data/Dialogues/Dialogues.json", dialogues));
    EXPECT_EQ(dialogues, (nlohmann::json{{"TotalDialogs", 0}, {"mLastDialogID", 0}}));
    EXPECT_TRUE(mDir.Exists("data/EditorResources.meta"));
    std::string profiler;
    ASSERT_TRUE(FileSystem::ReadFile("./data/Profiler.txt", profiler));
    EXPECT_NE(profiler.find("PROFILER IN GAME"), std::string::npos);
    EXPECT_NE(profiler.find("PROFILER IN EDITOR"), std::string::npos);
    EXPECT_FALSE(mDir.Exists("data/temp"));
}

// Start-up and shutdown run their steps in the documented order, and the systems enter the
// singleton list by their first use, so shutdown deletes them in that order.
TEST_F(MainEngineRunTest, StepsAndSingletonsFollowTheDocumentedOrder)
{
    std::vector<std::pair<std::string, int>> steps;
    std::vector<std::string> registry;
    MainEngine::sStepObserver = [&](const char* phase, int step) {
        steps.emplace_back(phase, step);
        if (std::string(phase) == "shutdown" && step == 16)
            for (IBase* object : RegisteredSingletons())
                registry.push_back(object->GetType()->name);
    };
    MainEngine* engine = MainEngine::Instance();
    ASSERT_TRUE(engine->Initialize());
    engine->RunFrames(1, 1.0 / 60.0);
    engine->StopPlaying(); // in editor mode shutdown also frees the scene
    engine->Shutdown();
    MainEngine::sStepObserver = nullptr;

    std::vector<std::pair<std::string, int>> expected;
    for (int step = 1; step <= 20; ++step)
        expected.emplace_back("start", step);
    // The GL context and the window outlive the steps that delete GL objects (2 to 6).
    for (int step : {2, 3, 4, 5, 6, 1, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        expected.emplace_back("shutdown", step);
    EXPECT_EQ(steps, expected);

    // Each system in the order of the step that first uses it; the others (the loader, the
    // console, the dispatcher, the editor's menus) fall in wherever their first use is.
    const std::vector<std::string> byFirstUse = {
        "MainEngine",    "Factory",         "DialogSystem", "ThreadPool", "InputManager", "Window",
        "RenderManager", "AudioManager",    "ResourceManager", "Scene",   "GameMenuManager", "LogicSystem",
        "Editor",        "CollisionTable",  "FRC",          "ProfilerSystem", "PhysicSystem", "CollisionSystem",
    };
    std::vector<std::string> seen;
    for (const std::string& name : registry)
        if (std::find(byFirstUse.begin(), byFirstUse.end(), name) != byFirstUse.end())
            seen.push_back(name);
    EXPECT_EQ(seen, byFirstUse) << ::testing::PrintToString(registry);
    ASSERT_FALSE(registry.empty());
    EXPECT_EQ(registry.front(), "MainEngine");
    const auto console = std::find(registry.begin(), registry.end(), "Console");
    const auto pool = std::find(registry.begin(), registry.end(), "ThreadPool");
    EXPECT_TRUE(console > pool) << "the console is made by its first use, not first";
    EXPECT_TRUE(RegisteredSingletons().empty());
}
} // namespace
