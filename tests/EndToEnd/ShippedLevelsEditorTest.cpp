#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Editor/EditorCommands.h"
#include "Engine/Console.h"
#include "Engine/MainEngine.h"
#include "Engine/Settings.h"
#include "Space/Scene.h"
#include "Support/TempDataDir.h"

namespace fs = std::filesystem;

namespace
{
// The shipped data folder, copied whole into a temporary folder with its own home, opened by the
// engine started as with "Vorlune --editor".
class ShippedLevelsEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* home = std::getenv("HOME"))
            mHome = home;
        mDir.Write("home/.keep", "");
        setenv("HOME", (mDir.Root() + "/home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(fs::path(mDir.Root()) / "data");
        fs::copy(VORLUNE_SOURCE_DIR "/data", fs::path(mDir.Root()) / "data", fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(fs::path(mDir.Root()) / "data/Levels"))
            if (entry.path().extension() == ".lvl")
                mLevels.push_back("./data/Levels/" + entry.path().filename().string());
        std::sort(mLevels.begin(), mLevels.end());
    }
    void TearDown() override { setenv("HOME", mHome.c_str(), 1); }

    TempDataDir mDir;
    std::string mHome;
    std::vector<std::string> mLevels;
};

// Loading a level in the editor and saving it gives back the very bytes that were shipped, so a
// designer's save never rewrites a level they did not change.
TEST_F(ShippedLevelsEditorTest, EveryLevelSavesBackByteForByte)
{
    ASSERT_FALSE(mLevels.empty());
    std::vector<std::string> shipped;
    for (const std::string& level : mLevels)
        shipped.push_back(mDir.Read(level.substr(2)));

    MainEngine* engine = MainEngine::Instance();
    const char* argv[] = {"Vorlune", "--editor"};
    engine->ReadArguments(2, argv);
    ASSERT_TRUE(engine->Initialize());
    ASSERT_TRUE(Settings::Instance()->mInEditor);
    // The start level is saved by the first load below: put it back as shipped first.
    for (size_t i = 0; i < mLevels.size(); ++i)
        mDir.Write(mLevels[i].substr(2), shipped[i]);
    Scene* scene = Scene::Instance();
    scene->LoadLevel(mLevels.front());

    for (size_t i = 0; i < mLevels.size(); ++i)
    {
        SCOPED_TRACE(mLevels[i]);
        EditorCommands::LoadLevel(mLevels[i]);
        ASSERT_EQ(scene->GetCurrentLevelPath(), mLevels[i]);
        engine->RunFrames(3, 1.0 / 60.0);
        scene->SaveLevel();
        // After a hand edit, VORLUNE_RESAVE_LEVELS=1 stores the level back as the editor writes it.
        if (std::getenv("VORLUNE_RESAVE_LEVELS"))
            fs::copy_file(fs::path(mDir.Root()) / mLevels[i].substr(2),
                          fs::path(VORLUNE_SOURCE_DIR) / mLevels[i].substr(2), fs::copy_options::overwrite_existing);
        EXPECT_EQ(mDir.Read(mLevels[i].substr(2)), shipped[i]) << "the level changed on its way through the editor (a hand edit? see DEVELOPERS.md)";
    }
    std::string lines;
    for (const std::string& line : Console::Instance()->Lines())
        lines += line + "\n";
    engine->Shutdown();
    for (size_t i = 0; i < mLevels.size(); ++i)
        EXPECT_EQ(mDir.Read(mLevels[i].substr(2)), shipped[i]) << mLevels[i] << " after shutdown\n" << lines;
}
} // namespace
