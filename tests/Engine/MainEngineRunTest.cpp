#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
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
    // Systems an earlier test of this process made are not part of this start-up.
    DeleteAllSingletons();
    std::vector<std::pair<std::string, int>> steps;
    std::map<int, std::vector<std::string>> madeBeforeStep; // the registry as each start-up step begins
    std::vector<std::string> registry;
    auto names = [] {
        std::vector<std::string> out;
        for (IBase* object : RegisteredSingletons())
            out.push_back(object->GetType()->name);
        return out;
    };
    MainEngine::sStepObserver = [&](const char* phase, int step) {
        steps.emplace_back(phase, step);
        if (std::string(phase) == "start")
            madeBeforeStep[step] = names();
        if (std::string(phase) == "shutdown" && step == 16)
            registry = names();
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

    // The systems enter the list by their first use: each is there once the start-up step that
    // uses it has run (an earlier step may have touched it first), so shutdown deletes them in the
    // order the start-up made them.
    struct Made
    {
        const char* system;
        int step;
    };
    const std::vector<Made> made = {
        {"MainEngine", 0},      {"Factory", 3},         {"DialogSystem", 4},  {"ThreadPool", 5},
        {"InputManager", 6},    {"Window", 7},          {"RenderManager", 8}, {"AudioManager", 10},
        {"ResourceManager", 11}, {"Scene", 12},         {"GameMenuManager", 13}, {"LogicSystem", 13},
        {"Editor", 14},         {"CollisionTable", 15}, {"FRC", 16},          {"ProfilerSystem", 18},
        {"PhysicSystem", 19},   {"CollisionSystem", 19},
    };
    for (const Made& m : made)
    {
        const std::vector<std::string>& after = m.step == 0 ? madeBeforeStep[1] : madeBeforeStep[m.step + 1];
        EXPECT_NE(std::find(after.begin(), after.end(), m.system), after.end())
            << m.system << " is made by step " << m.step;
    }
    ASSERT_FALSE(registry.empty());
    EXPECT_EQ(madeBeforeStep[1], std::vector<std::string>{"MainEngine"}) << "the entry asks for it before start-up";
    EXPECT_EQ(registry.front(), "MainEngine");
    const auto console = std::find(registry.begin(), registry.end(), "Console");
    const auto pool = std::find(registry.begin(), registry.end(), "ThreadPool");
    EXPECT_TRUE(console > pool) << "the console is made by its first use, not first";
    EXPECT_TRUE(RegisteredSingletons().empty());
}
} // namespace
