#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Editor/EditorCommands.h"
#include "Engine/Console.h"
#include "Engine/MainEngine.h"
#include "Engine/Settings.h"
#include "Platform/FileSystem.h"
#include "Space/Scene.h"
#include "Support/TempDataDir.h"

namespace fs = std::filesystem;

namespace
{
// The shipped data folder, copied whole into a temporary folder with its own home, opened by the
// engine started as with "Vorlune --editor".
class ShippedLevelsTest : public ::testing::Test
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
TEST_F(ShippedLevelsTest, EveryLevelSavesBackByteForByte)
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

// Lines that say a level asked for something the data set lacks or cannot use.
bool ReportsAMissingResource(const std::string& line)
{
    static const std::regex missing(
        "cannot (be )?read|could not be (opened|read|made)|does not (decode|build)|not found|"
        "unknown component|no archetype|has no animation|not loaded",
        std::regex::icase);
    return std::regex_search(line, missing);
}

// Each shipped level put into play through the game's own level switch, then a second of
// frames: nothing it reads is missing.
TEST_F(ShippedLevelsTest, EveryLevelPlaysWithoutAMissingResource)
{
    ASSERT_FALSE(mLevels.empty());
    MainEngine* engine = MainEngine::Instance();
    const char* argv[] = {"Vorlune"};
    engine->ReadArguments(1, argv);
    ASSERT_TRUE(engine->Initialize());
    Scene* scene = Scene::Instance();
    // The font is made by the data generator at the first run; the settings file by the first exit.
    auto expected = [](const std::string& line) {
        return line.find("data/Fonts/") != std::string::npos || line.find("Settings.txt") != std::string::npos;
    };
    std::vector<std::string> reported;
    std::set<std::string> seen;
    auto collect = [&](const std::string& level) {
        for (const std::string& line : Console::Instance()->Lines())
            if (ReportsAMissingResource(line) && !expected(line) && seen.insert(line).second)
                reported.push_back(level + ": " + line);
    };
    collect("start-up");
    for (const std::string& level : mLevels)
    {
        scene->RequestLevel(level);
        scene->mLevelChangeRequested = true;
        for (int i = 0; i < 600 && scene->GetCurrentLevelPath() != level; ++i)
            engine->RunFrames(1, 1.0 / 60.0);
        EXPECT_EQ(scene->GetCurrentLevelPath(), level);
        engine->RunFrames(60, 1.0 / 60.0);
        collect(level);
    }
    scene->Clear(); // game mode leaves its spaces to the end of the process
    engine->Shutdown();
    std::string all;
    for (const std::string& line : reported)
        all += line + "\n";
    EXPECT_TRUE(reported.empty()) << all;
}

void CollectDataPaths(const nlohmann::json& j, std::vector<std::string>& paths)
{
    if (j.is_string())
    {
        const std::string& text = j.get_ref<const std::string&>();
        if (text.rfind("./data/", 0) == 0)
            paths.push_back(text);
    }
    else if (j.is_structured())
        for (const auto& item : j)
            CollectDataPaths(item, paths);
}

// Every file a shipped level or archetype names ("./data/...") is in the data set; textures that
// are not would quietly fall back to the default one.
TEST_F(ShippedLevelsTest, EveryNamedFileIsShipped)
{
    std::vector<std::string> missing;
    const fs::path data = fs::path(mDir.Root()) / "data";
    for (const char* folder : {"Levels", "Archetypes"})
    {
        if (!fs::is_directory(data / folder))
            continue;
        for (const auto& entry : fs::directory_iterator(data / folder))
        {
            const auto doc = nlohmann::json::parse(mDir.Read("data/" + std::string(folder) + "/" +
                                                             entry.path().filename().string()),
                                                   nullptr, false);
            EXPECT_FALSE(doc.is_discarded()) << entry.path();
            std::vector<std::string> paths;
            CollectDataPaths(doc, paths);
            for (const std::string& path : paths)
                if (!FileSystem::Exists(path) && path.rfind("./data/Fonts/", 0) != 0)
                    missing.push_back(entry.path().filename().string() + ": " + path);
        }
    }
    std::string all;
    for (const std::string& line : missing)
        all += line + "\n";
    EXPECT_TRUE(missing.empty()) << all;
}
} // namespace
