/*
 * Drives the scene through level files in a temporary data folder: choosing the start level,
 * loading, requesting, retrying, creating and reloading, and taking checkpoint snapshots, plus
 * tags and lookups across spaces. The fixtures derive from SceneTestBase, which rebuilds the
 * singletons and hands the tests mScene. A test usually places a level file, calls the scene, then
 * compares the current path, the pending mNextLevel and the list of spaces. The scene is given
 * paths that start with "./data/", while mDir takes the same files as "data/".
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/MainEngine.h"
#include "Engine/ResourceManager.h"
#include "Engine/Resource.h"
#include "Engine/Settings.h"
#include "Space/Level.h"
#include "Engine/ThreadPool.h"
#include "Game/Player/Checkpoint.h"
#include "Platform/FileSystem.h"
#include "SceneTestSupport.h"
#include "Space/LevelTasks.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
class SceneTest : public SceneTestBase, public ::testing::Test
{
};

// One row of the start-up table. An empty expectedLevel means no level was opened, yet
// expectedStartSetting can still name a level.
struct StartCase
{
    const char* what;
    // Whether ResourceManager has loaded the Logos file; the file itself is on disk in each row.
    bool logosHeld;
    bool mainMenuExists;
    std::string expectedLevel;     // current level path afterwards
    std::string expectedStartSetting;
};
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.what;
}
class SceneStartTest : public SceneTestBase, public ::testing::TestWithParam<StartCase>
{
};
} // namespace

// The base fixture leaves mStartLevel at the Logos path. When that resource is not held, the scene
// turns to MainMenu.lvl and rewrites the setting to match, even if that file is missing too.
TEST_P(SceneStartTest, ChoosesTheStartLevel)
{
    const StartCase& c = GetParam();
    mDir.CopyFixture("levels/edge/level_a.lvl", "data/Levels/Logos.lvl");
    if (c.mainMenuExists)
        mDir.CopyFixture("levels/edge/next.lvl", "data/Levels/MainMenu.lvl");
    if (c.logosHeld)
        ResourceManager::Instance()->Load("./data/Levels/Logos.lvl");

    EXPECT_TRUE(mScene->Initialize());
    EXPECT_EQ(mScene->GetCurrentLevelPath(), c.expectedLevel) << c.what;
    EXPECT_EQ(Settings::Instance()->mStartLevel, c.expectedStartSetting) << c.what;
    // Holds with nothing to open as well: the scene still gets a space called Main.
    ASSERT_NE(mScene->GetFirstSpace(), nullptr);
    EXPECT_EQ(mScene->GetFirstSpace()->GetName(), "Main") << c.what;
    // New objects must not reuse an id from the loaded level, so the factory goes on one above the
    // highest id found.
    EXPECT_EQ(Factory::Instance()->mNextUID, Settings::Instance()->mHighestUID + 1);
    EXPECT_EQ(Settings::Instance()->mHighestUID, mScene->GetHighestId());
}

INSTANTIATE_TEST_SUITE_P(
    Start, SceneStartTest,
    ::testing::Values(StartCase{"logos held", true, true, "./data/Levels/Logos.lvl", "./data/Levels/Logos.lvl"},
                      StartCase{"logos not held", false, true, "./data/Levels/MainMenu.lvl", "./data/Levels/MainMenu.lvl"},
                      StartCase{"nothing to open", false, false, "", "./data/Levels/MainMenu.lvl"}));

// No id in this level counts, so the highest is 0 and the factory hands out 0 + 1 = 1 next.
TEST_F(SceneTest, StartLevelWithoutUidsCountsFromOne)
{
    Settings::Instance()->mStartLevel = PlaceLevel("edge/no_uids.lvl", "Logos.lvl");
    ResourceManager::Instance()->Load(Settings::Instance()->mStartLevel);
    ASSERT_TRUE(mScene->Initialize());
    EXPECT_EQ(mScene->GetHighestId(), 0u);
    EXPECT_EQ(Factory::Instance()->mNextUID, 1u);
}

// Runs on the real level files of the source tree, copied into the temporary folder because
// LoadLevel is given relative paths.
TEST_F(SceneTest, TheShippedLevelsStartTheGame)
{
    for (const char* level : {"Logos.lvl", "MainMenu.lvl", "Default.lvl"})
    {
        const std::string text = [&] {
            std::string t;
            FileSystem::ReadFile(std::string(VORLUNE_SOURCE_DIR) + "/data/Levels/" + level, t);
            return t;
        }();
        mDir.Write(std::string("data/Levels/") + level, text);
        // With exceptions off, broken or empty text parses to a discarded value, which is not an
        // object. The assertion then names the level instead of the test ending in a throw.
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << level;
        EXPECT_EQ(doc["spaces"][0]["name"], "Main") << level;
        EXPECT_EQ(doc["spaces"][0]["objects"][0]["name"], "Camera") << level;
        EXPECT_TRUE(mScene->LoadLevel(std::string("./data/Levels/") + level)) << level;
    }
    std::vector<std::string> meta;
    ASSERT_TRUE(FileSystem::ReadLines(std::string(VORLUNE_SOURCE_DIR) + "/data/EditorResources.meta", meta));
    // std::find compares whole lines, so the entry needs the same "./" prefix and forward slashes
    // as the start setting.
    EXPECT_NE(std::find(meta.begin(), meta.end(), "./data/Levels/Logos.lvl"), meta.end());
}

TEST_F(SceneTest, TheLastSuccessfulRequestNamesTheNextLevel)
{
    const std::string a = PlaceLevel("edge/level_a.lvl", "A.lvl");
    const std::string b = PlaceLevel("edge/level_b.lvl", "B.lvl");
    ASSERT_TRUE(mScene->LoadLevel(a));
    mScene->RequestLevel(b);
    // This file does not exist, so the request fails and must leave the earlier one for B in
    // place.
    mScene->RequestLevel("./data/Levels/Missing.lvl");
    ASSERT_NE(mScene->mNextLevel, nullptr);
    EXPECT_EQ(mScene->mNextLevel->GetPath(), b);
    // A request only notes the next level; A stays current.
    EXPECT_EQ(mScene->GetCurrentLevelPath(), a);
}

TEST_F(SceneTest, RetryGoesBackToTheLastGameplayLevelOrTheCurrentOne)
{
    const std::string a = PlaceLevel("edge/level_a.lvl", "A.lvl");
    ASSERT_TRUE(mScene->LoadLevel(a));
    // No gameplay level is recorded yet, so the retry asks for the current level A and clears the
    // current path.
    mScene->RetryLevel();
    EXPECT_EQ(mScene->GetCurrentLevelPath(), "");
    ASSERT_NE(mScene->mNextLevel, nullptr);
    EXPECT_EQ(mScene->mNextLevel->GetPath(), a);

    const std::string city = PlaceLevel("edge/next.lvl", "CityLevel.lvl");
    ASSERT_TRUE(mScene->LoadLevel(city));
    // Recorded by hand. Loading A afterwards must not replace it, so the retry goes to the city
    // level although A is current.
    mScene->mLastGameplayLevel = mScene->mCurrentLevel;
    ASSERT_TRUE(mScene->LoadLevel(a)); // e.g. a checkpoint snapshot
    mScene->RetryLevel();
    EXPECT_EQ(mScene->mNextLevel->GetPath(), city);
}

// The path is matched as an exact string: a backslash or a missing "./" is enough to fail, and so
// is an empty path.
TEST(GameplayLevels, OnlyTheFourExactPathsCount)
{
    struct Row
    {
        const char* path;
        bool gameplay;
    };
    for (const Row& row : {Row{"./data/Levels/CityLevel.lvl", true}, Row{"./data/Levels/ForestLevel.lvl", true},
                           Row{"./data/Levels/HoverBoardLevel.lvl", true}, Row{"./data/Levels/FinalArena.lvl", true},
                           Row{"./data/Levels\\CityLevel.lvl", false}, Row{"data/Levels/CityLevel.lvl", false},
                           Row{"./data/Levels/MainMenu.lvl", false}, Row{"", false}})
        EXPECT_EQ(IsGameplayLevel(row.path), row.gameplay) << row.path;
}

TEST_F(SceneTest, TagsOfEarlierLevelsStayRegistered)
{
    ASSERT_TRUE(mScene->LoadLevel(PlaceLevel("edge/level_a.lvl", "A.lvl")));
    ASSERT_TRUE(mScene->LoadLevel(PlaceLevel("edge/level_b.lvl", "B.lvl")));
    EXPECT_EQ(mScene->GetAllTags(), (std::vector<std::string>{"a", "b", "c"}));
    // Saving B writes the scene's whole tag list, so tags that came in with A end up in B.lvl too.
    mScene->SaveLevel();
    nlohmann::json saved = nlohmann::json::parse(mDir.Read("data/Levels/B.lvl"));
    EXPECT_EQ(saved["AllTags"], nlohmann::json({"a", "b", "c"}));
}

TEST_F(SceneTest, RemovingATagTakesItFromEveryObject)
{
    Space* main = mScene->GetMainSpace();
    Space* hud = mScene->GetOrCreateSpace("HUD");
    GameObject* crate = main->CreateObject("Crate");
    GameObject* icon = hud->CreateObject("Icon");
    crate->AddTag("Loot");
    icon->AddTag("Loot");
    icon->AddTag("Ui");
    // Loot sits on two objects but is listed once.
    EXPECT_EQ(mScene->GetAllTags(), (std::vector<std::string>{"Loot", "Ui"}));

    // One call reaches the objects of both spaces, the tag lookup of a space and the scene's own
    // list, while other tags on the same object stay.
    mScene->RemoveTag("Loot");
    EXPECT_FALSE(crate->HasTag("Loot"));
    EXPECT_FALSE(icon->HasTag("Loot"));
    EXPECT_TRUE(icon->HasTag("Ui"));
    EXPECT_TRUE(main->GetObjectsWithTag("Loot").empty());
    EXPECT_EQ(mScene->GetAllTags(), std::vector<std::string>{"Ui"});
}

TEST_F(SceneTest, FindsObjectsAcrossSpacesInOrder)
{
    Space* main = mScene->GetMainSpace();
    Space* hud = mScene->GetOrCreateSpace("HUD");
    GameObject* first = main->CreateObject("Twin");
    GameObject* second = hud->CreateObject("Twin");
    // Spaces are searched in their order, so the twin in Main wins over the later one in HUD.
    EXPECT_EQ(mScene->FindObjectByName("Twin"), first);
    // The name lookup does not match spaces, while the id lookup below does find the space itself.
    EXPECT_EQ(mScene->FindObjectByName("HUD"), nullptr);
    EXPECT_EQ(mScene->FindObjectById(second->mUID), second);
    EXPECT_EQ(mScene->FindObjectById(hud->mUID), hud);
    // Spaces carry ids from the same range as objects, so the highest may belong to either.
    EXPECT_EQ(mScene->GetHighestId(), std::max(second->mUID, hud->mUID));

    mScene->DeleteSpace("Main");
    EXPECT_EQ(SpaceNames(), std::vector<std::string>{"HUD"});
    EXPECT_EQ(mScene->FindObjectByName("Twin"), second);
}

namespace
{
struct CreateCase
{
    // A std::string rather than a char pointer, so that a name can hold a zero byte.
    std::string name;
    // When both this and reported are false, the refusal is silent, as for an empty or an already
    // taken name.
    bool created;
    bool reported; // a console line says why nothing happened
};
// Prints a zero byte as a backslash and a 0, so the row stays readable in the test output.
void PrintTo(const CreateCase& c, std::ostream* os)
{
    for (char ch : c.name)
        *os << (ch == '\0' ? std::string("\\0") : std::string(1, ch));
}
class CreateLevelTest : public SceneTestBase, public ::testing::TestWithParam<CreateCase>
{
};
} // namespace

TEST_P(CreateLevelTest, MakesAValidEmptyLevelOrRefusesTheName)
{
    const CreateCase& c = GetParam();
    const std::string old = PlaceLevel("edge/level_a.lvl", "Old.lvl");
    PlaceLevel("edge/level_b.lvl", "Taken.lvl");
    // A level has to be in play, so that a refusal can be seen to leave it and its spaces
    // untouched.
    ASSERT_TRUE(mScene->LoadLevel(old));
    const size_t linesBefore = Console::Instance()->Lines().size();

    mScene->CreateLevel(c.name);
    const std::string path = "./data/Levels/" + c.name + ".lvl";
    if (!c.created)
    {
        EXPECT_EQ(mScene->GetCurrentLevelPath(), old);
        EXPECT_EQ(SpaceNames(), std::vector<std::string>{"Main"});
        // Compares two flags, so a missing message fails the test and so does an unexpected one.
        EXPECT_EQ(Console::Instance()->Lines().size() > linesBefore, c.reported);
        // For "../evil" the joined path ./data/Levels/../evil.lvl would land here, outside the
        // level folder.
        EXPECT_FALSE(FileSystem::Exists("./data/evil.lvl"));
        EXPECT_FALSE(FileSystem::Exists("./evil.lvl"));
        return;
    }
    EXPECT_EQ(mScene->GetCurrentLevelPath(), path);
    EXPECT_EQ(SpaceNames(), std::vector<std::string>{"Main"});
    // Reloadable before its first save: the file already holds the empty level.
    mScene->ReloadLevel();
    EXPECT_EQ(mScene->GetCurrentLevelPath(), path);
    EXPECT_EQ(SpaceNames(), std::vector<std::string>{"Main"});
}

// The last row passes the length 5, because a string built from the pointer alone would stop at
// the zero byte and hold just "ev".
INSTANTIATE_TEST_SUITE_P(Names, CreateLevelTest,
                         ::testing::Values(CreateCase{"Fresh", true, false}, CreateCase{"", false, false},
                                           CreateCase{"Taken", false, false}, CreateCase{"../evil", false, true},
                                           CreateCase{"..", false, true}, CreateCase{"sub/evil", false, true},
                                           CreateCase{"sub\\evil", false, true},
                                           CreateCase{std::string("ev\0il", 5), false, true}));

TEST_F(SceneTest, ReloadFallsBackToTheDefaultLevel)
{
    const std::string gone = PlaceLevel("edge/level_b.lvl", "Gone.lvl");
    ASSERT_TRUE(mScene->LoadLevel(gone));
    FileSystem::RemoveFile(gone);

    // A bad fall-back keeps the level in play, and a save does not write it over the fall-back.
    PlaceLevel("malformed/not_json.lvl", "Default.lvl");
    mScene->ReloadLevel();
    EXPECT_EQ(mScene->GetCurrentLevelPath(), gone);
    EXPECT_EQ(SpaceNames(), std::vector<std::string>{"Main"});
    mScene->SaveLevel();
    EXPECT_EQ(mDir.Read("data/Levels/Default.lvl"), ReadFixture("levels/malformed/not_json.lvl"));
    // Gone.lvl has to be missing for the next reload to fall back again, so whatever the save
    // wrote there is removed.
    FileSystem::RemoveFile(gone);

    PlaceLevel("edge/next.lvl", "Default.lvl");
    mScene->ReloadLevel();
    EXPECT_EQ(mScene->GetCurrentLevelPath(), "./data/Levels/Default.lvl");
    EXPECT_EQ(SpaceNames(), (std::vector<std::string>{"Main", "HUD"}));

    // With the current file gone and no fall-back on disk, the scene ends up empty. A fall-back
    // that exists but does not parse left the old level in play above.
    FileSystem::RemoveFile("./data/Levels/Default.lvl");
    mScene->ReloadLevel();
    EXPECT_EQ(mScene->GetCurrentLevelPath(), "");
    EXPECT_TRUE(mScene->GetSpaces().empty());
}

TEST_F(SceneTest, CheckpointSnapshotsAreLevelsThatRespawnLoads)
{
    ASSERT_TRUE(ThreadPool::Instance()->Start(2));
    FileSystem::CreateDirectories("./data/cp");
    MainEngine::Instance()->mCheckpointFolder = "./data/cp/";
    ASSERT_TRUE(mScene->LoadLevel(PlaceLevel("edge/next.lvl", "Here.lvl")));

    Checkpoint* checkpoint = Factory::Instance()->Create<Checkpoint>();
    mScene->GetMainSpace()->CreateObject("Flag")->AddComponent(checkpoint);
    checkpoint->Initialize();
    const int32_t number = checkpoint->own_num;
    // Respawn follows straight after Reach, and the snapshot has to be complete on disk when the
    // test reads it below.
    checkpoint->Reach();
    Checkpoint::Respawn();

    // The snapshot is requested like an ordinary level; its path is the folder set above plus the
    // checkpoint's number, which is read after Initialize.
    const std::string snapshot = "./data/cp/Checkpoint_" + std::to_string(number) + ".lvl";
    EXPECT_TRUE(mScene->mLevelChangeRequested);
    ASSERT_NE(mScene->mNextLevel, nullptr);
    EXPECT_EQ(mScene->mNextLevel->GetPath(), snapshot);
    nlohmann::json written = nlohmann::json::parse(mDir.Read("data/cp/Checkpoint_" + std::to_string(number) + ".lvl"));
    // The name and the two spaces are those of the placed level, so the snapshot holds the running
    // scene.
    EXPECT_EQ(written["name"], "Next");
    EXPECT_EQ(written["spaces"].size(), 2u);

    // The same number again overwrites its snapshot.
    SaveCheckpointTask("{}", number);
    EXPECT_EQ(mDir.Read("data/cp/Checkpoint_" + std::to_string(number) + ".lvl"), "{}");
    // This static flag is not part of a singleton that gets rebuilt, so it is cleared here for the
    // tests that follow.
    Checkpoint::sReached = false;
}
