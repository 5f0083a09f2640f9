#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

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
} // namespace
