#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Editor/EditorCommands.h"
#include "Engine/Console.h"
#include "Engine/MainEngine.h"
#include "Engine/Settings.h"
#include "Platform/FileSystem.h"
#include "Space/Scene.h"
#include "Support/ConsoleWatch.h"
#include "Support/ShippedDataDir.h"
#include "Support/Wait.h"

namespace fs = std::filesystem;

namespace
{
// The shipped data folder, copied whole into a temporary folder with its own home, opened by the
// engine started as with "Vorlune --editor".
class ShippedLevelsTest : public ::testing::Test
{
protected:
    ShippedLevelsTest() : mDir(mData.Dir()), mLevels(mData.Levels()) {}

    ShippedDataDir mData;
    TempDataDir& mDir;
    std::vector<std::string> mLevels;
};

// What a save may change: a brain component is read back under a fresh uid (its machines are what
// it stores), components are written in the order of the session's component keys, and the tag
// list written is every tag the editing session has registered, which carries over from level to
// level. Everything else must come back as it was.
std::string WithoutSessionState(const std::string& text)
{
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded())
        return text;
    if (doc.is_object())
        doc.erase("AllTags");
    std::function<void(nlohmann::json&)> mask = [&mask](nlohmann::json& j) {
        if (j.is_object() && j.value("_type", std::string()) == "BrainComponent")
            j["mUID"] = 0;
        if (j.is_object() && j.contains("components") && j["components"].is_array())
            std::stable_sort(j["components"].begin(), j["components"].end(),
                             [](const nlohmann::json& a, const nlohmann::json& b) {
                                 return a.value("_type", std::string()) < b.value("_type", std::string());
                             });
        if (j.is_structured())
            for (auto& item : j)
                mask(item);
    };
    mask(doc);
    return doc.dump(4);
}

// Loading a level in the editor and saving it gives back what was shipped, number for number, so
// a designer's save never rewrites a level they did not change.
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
        EXPECT_EQ(WithoutSessionState(mDir.Read(mLevels[i].substr(2))), WithoutSessionState(shipped[i])) << "the level changed on its way through the editor (a hand edit? see DEVELOPERS.md)";
    }
    std::string lines;
    for (const std::string& line : Console::Instance()->Lines())
        lines += line + "\n";
    engine->Shutdown();
    for (size_t i = 0; i < mLevels.size(); ++i)
        EXPECT_EQ(WithoutSessionState(mDir.Read(mLevels[i].substr(2))), WithoutSessionState(shipped[i])) << mLevels[i] << " after shutdown\n" << lines;
}

// Each shipped level put into play through the game's own level switch, then a second of
// frames: nothing it reads is missing.
TEST_F(ShippedLevelsTest, EveryLevelPlaysWithoutAMissingResource)
{
    ASSERT_FALSE(mLevels.empty());
    // A small window: under software rendering every full-window bloom pass costs, and the
    // resources read do not depend on the size.
    mDir.Write("data/Settings.txt", "{\"current_res.x\": 320, \"current_res.y\": 180}");
    MainEngine* engine = MainEngine::Instance();
    const char* argv[] = {"Vorlune"};
    engine->ReadArguments(1, argv);
    ASSERT_TRUE(engine->Initialize());
    Scene* scene = Scene::Instance();
    // The font is made by the data generator at the first run; the settings file by the first exit.
    ConsoleWatch watch({"data/Fonts/", "Settings.txt"});
    std::vector<std::string> reported;
    auto collect = [&](const std::string& level) {
        for (const std::string& line : watch.NewMissing())
            reported.push_back(level + ": " + line);
    };
    collect("start-up");
    for (const std::string& level : mLevels)
    {
        scene->RequestLevel(level);
        scene->mLevelChangeRequested = true;
        EXPECT_TRUE(Wait::StepUntil([&] { return scene->GetCurrentLevelPath() == level; }, 600, "the level " + level + " in play",
                                    [engine] { engine->RunFrames(1, 1.0 / 60.0); }))
            << scene->GetCurrentLevelPath();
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
