/*
 * Runs the engine from arguments to shutdown, once with --editor and once without, and compares
 * what becomes of the level file. The fixture's helper does the whole run and copies the settings
 * and console lines into members on the way. The tests then check those copies and the file left
 * in the folder, after the engine has shut down.
 */
#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/MainEngine.h"
#include "Engine/Settings.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/EngineFolder.h"

namespace
{
// The engine in a temporary data folder and home, started with the given arguments; a rename
// in the start level, then 15 s of fixed-step frames.
class EditorStartTest : public ::testing::Test
{
protected:
    void Run(std::vector<const char*> arguments)
    {
        MainEngine* engine = MainEngine::Instance();
        engine->ReadArguments(static_cast<int>(arguments.size()), arguments.data());
        // A failure here leaves only this helper; the calling test goes on with the members'
        // initial values.
        ASSERT_TRUE(engine->Initialize());
        mInEditor = Settings::Instance()->mInEditor;
        mLaunchedAsGame = Settings::Instance()->mLaunchedAsGame;
        Scene::Instance()->FindObjectByName("Crate")->SetName("Renamed");
        // 905 frames of 1/60 s make about 15.08 s, five frames past the 15 s mark at frame 900.
        engine->RunFrames(905, 1.0 / 60.0);
        mInEditorAfter = Settings::Instance()->mInEditor;
        mLines = Console::Instance()->Lines();
        if (!mInEditorAfter)
            Scene::Instance()->Clear(); // game mode leaves its spaces to the end of the process
        engine->Shutdown();
    }

    static constexpr const char* kLevel =
        R"({"spaces": [{"name": "Main", "mUID": 1,)"
        R"( "objects": [{"_type": "GameObject", "name": "Crate", "mUID": 2}]}]})";
    // Declared before mDir, which binds to a part of it.
    EngineFolder mFolder{kLevel};
    TempDataDir& mDir = mFolder.Dir();
    bool mInEditor = false, mLaunchedAsGame = false, mInEditorAfter = false;
    std::vector<std::string> mLines;
};

TEST_F(EditorStartTest, WithEditorTheLevelIsEditedAndAutosaved)
{
    Run({"Vorlune", "--editor", "--fullscreen"});
    EXPECT_TRUE(mInEditor);
    EXPECT_FALSE(mLaunchedAsGame) << "the menu bar and the console show";
    EXPECT_TRUE(mInEditorAfter);
    EXPECT_NE(mDir.Read("data/Levels/MainMenu.lvl").find("Renamed"), std::string::npos)
        << "15 s of editor frames save the level";
    bool named = false;
    for (const std::string& line : mLines)
        named |= line.find("--fullscreen") != std::string::npos;
    EXPECT_TRUE(named) << "an unknown argument gets its console line";
}

TEST_F(EditorStartTest, APlainRunPlaysAndNeverSaves)
{
    Run({"Vorlune"});
    EXPECT_FALSE(mInEditor);
    EXPECT_TRUE(mLaunchedAsGame);
    // The crate was renamed in memory, so a save would have changed the text; equality with kLevel
    // shows that none happened.
    EXPECT_EQ(mDir.Read("data/Levels/MainMenu.lvl"), kLevel);
}
} // namespace
