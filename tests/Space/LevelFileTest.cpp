#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/TCreator.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Engine/Console.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "SceneTestSupport.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
class LevelFileTest : public SceneTestBase, public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { Factory::Instance()->RegisterAll(); }
};
} // namespace

// What is read is written back unchanged: key order, number forms, indentation, no newline.
TEST_P(LevelFileTest, RoundTripsByteForByte)
{
    const std::string fixture = std::string("roundtrip/") + GetParam();
    const std::string path = PlaceLevel(fixture, "Trip.lvl");
    ASSERT_TRUE(mScene->LoadLevel(path));
    EXPECT_EQ(mScene->GetCurrentLevelPath(), path);
    mDir.Write("data/Levels/Trip.lvl", "overwritten");
    mScene->SaveLevel();
    EXPECT_EQ(mDir.Read("data/Levels/Trip.lvl"), ReadFixture("levels/" + fixture));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFileTest,
                         ::testing::Values("empty_scene.lvl", "one_space.lvl", "layers_and_tags.lvl", "objects.lvl"));

namespace
{
struct ReadCase
{
    const char* fixture;
    std::vector<std::string> spaces;
    std::vector<std::string> tags;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.fixture;
}

class LevelReadTest : public SceneTestBase, public ::testing::TestWithParam<ReadCase>
{
};
} // namespace

TEST_P(LevelReadTest, ReadsSpacesAndTagsInFileOrder)
{
    const ReadCase& c = GetParam();
    ASSERT_TRUE(mScene->LoadLevel(PlaceLevel(c.fixture, "Read.lvl")));
    EXPECT_EQ(SpaceNames(), c.spaces);
    EXPECT_EQ(mScene->GetAllTags(), c.tags);
    EXPECT_EQ(mScene->GetFirstSpace() == nullptr, c.spaces.empty());
    EXPECT_EQ(mScene->FindObjectByName("Main"), nullptr) << "spaces are not objects of the scene";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelReadTest,
    ::testing::Values(ReadCase{"roundtrip/empty_scene.lvl", {}, {}},
                      // Both "Main" entries fill one space; entries that are not objects or lack "name" are skipped.
                      ReadCase{"edge/two_mains.lvl", {"Main", "HUD"}, {}},
                      // An object's member values are taken in key order ("a" before "b").
                      ReadCase{"edge/spaces_object_form.lvl", {"Main", "HUD"}, {}},
                      // A bare value stands for a list of one; a bare space is an object, so its
                      // members are the entries, and none of them is a space.
                      ReadCase{"edge/single_space_value.lvl", {}, {"OnlyTag"}},
                      ReadCase{"roundtrip/layers_and_tags.lvl", {"Main", "Background", "HUD"}, {"Enemy", "Coin", "Zeta"}}));

namespace
{
class LevelEntryTest : public SceneTestBase, public ::testing::Test
{
};
} // namespace

TEST_F(LevelEntryTest, TwoEntriesOfOneNameReadIntoTheSameSpaceInOrder)
{
    ASSERT_TRUE(mScene->LoadLevel(PlaceLevel("edge/two_mains.lvl", "Two.lvl")));
    Space* main = mScene->FindSpace("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->mUID, 4u) << "the later entry is read last";
}

namespace
{
class MalformedLevelTest : public SceneTestBase, public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { Factory::Instance()->RegisterAll(); }
};
} // namespace

// A bad file never costs the level in play: one console line names it and nothing changes.
TEST_P(MalformedLevelTest, KeepsTheLevelInPlayAndNamesTheFile)
{
    const std::string good = PlaceLevel("roundtrip/layers_and_tags.lvl", "Good.lvl");
    ASSERT_TRUE(mScene->LoadLevel(good));
    Space* main = mScene->FindSpace("Main");
    const std::string bad = PlaceLevel(std::string("malformed/") + GetParam(), "Bad.lvl");

    EXPECT_FALSE(mScene->LoadLevel(bad));
    EXPECT_EQ(SpaceNames(), (std::vector<std::string>{"Main", "Background", "HUD"}));
    EXPECT_EQ(mScene->FindSpace("Main"), main);
    EXPECT_EQ(mScene->GetAllTags(), (std::vector<std::string>{"Enemy", "Coin", "Zeta"}));
    EXPECT_EQ(mScene->GetName(), "Forest");
    EXPECT_EQ(mScene->mUID, 7u);
    EXPECT_EQ(mScene->GetCurrentLevelPath(), good);
    EXPECT_NE(LastConsoleLine().find(bad), std::string::npos) << LastConsoleLine();

    // Reloading a level whose file went bad keeps the scene too.
    mDir.CopyFixture(std::string("levels/malformed/") + GetParam(), "data/Levels/Good.lvl");
    mScene->ReloadLevel();
    EXPECT_EQ(SpaceNames(), (std::vector<std::string>{"Main", "Background", "HUD"}));
    EXPECT_EQ(mScene->GetCurrentLevelPath(), good);
}

// The start level's fault leaves the one empty "Main" space.
TEST_P(MalformedLevelTest, StartsWithAnEmptyMainSpace)
{
    Settings::Instance()->mStartLevel = PlaceLevel(std::string("malformed/") + GetParam(), "Logos.lvl");
    ResourceManager::Instance()->Load(Settings::Instance()->mStartLevel);
    EXPECT_TRUE(mScene->Initialize());
    EXPECT_EQ(SpaceNames(), std::vector<std::string>{"Main"});
    EXPECT_NE(LastConsoleLine().find("Logos.lvl"), std::string::npos) << LastConsoleLine();
}

INSTANTIATE_TEST_SUITE_P(Levels, MalformedLevelTest,
                         ::testing::Values("empty.lvl", "not_json.lvl", "truncated.lvl", "binary.lvl",
                                           "space_name_number.lvl", "tag_not_string.lvl", "top_level_array.lvl",
                                           "space_uid_text.lvl", "scene_name_number.lvl", "object_tag_number.lvl",
                                           "space_order_text.lvl", "child_name_number.lvl",
                                           "component_enabled_text.lvl", "component_field_text.lvl"));

namespace
{
// Sees, while it is read, whether the level that was in play is still there.
class WitnessComp : public IComp
{
public:
    WitnessComp() : IComp("WitnessComp") {}
    void FromJson(const nlohmann::json& j) override
    {
        IComp::FromJson(j);
        if (!GetOwner())
            return; // the check's spare copy, read before anything is cleared
        sOldLevelSeen = Scene::Instance()->FindObjectByName("Old") != nullptr;
        sReads++;
    }
    static inline bool sOldLevelSeen = false;
    static inline int sReads = 0;
};
} // namespace

// The old level is cleared before the new one is made, but only once the new file has passed its
// check: its components never meet the old ones in the systems' lists.
TEST_F(LevelEntryTest, TheOldLevelIsClearedBeforeTheNewOneIsMade)
{
    Factory::Instance()->Register("WitnessComp", new TCreator<WitnessComp>());
    mScene->GetMainSpace()->CreateObject("Old");
    mDir.Write("data/Levels/New.lvl", R"({"spaces": [{"name": "Main", "objects": [
        {"name": "New", "components": [{"_type": "WitnessComp"}]}]}]})");
    WitnessComp::sReads = 0;
    ASSERT_TRUE(mScene->LoadLevel("./data/Levels/New.lvl"));
    EXPECT_EQ(WitnessComp::sReads, 1);
    EXPECT_FALSE(WitnessComp::sOldLevelSeen);
    EXPECT_NE(mScene->FindObjectByName("New"), nullptr);
    EXPECT_EQ(mScene->FindObjectByName("Old"), nullptr);
}

namespace
{
// Read once, for real; fails only there (in an object of the second space), past what any check
// of the keys would see.
class FailsInPlaceComp : public IComp
{
public:
    FailsInPlaceComp() : IComp("FailsInPlaceComp") {}
    void FromJson(const nlohmann::json& j) override
    {
        IComp::FromJson(j);
        sReads++;
        if (GetOwner() && j.value("fail", false))
            throw std::runtime_error("the comp refuses its owner");
    }
    static inline int sReads = 0;
};
} // namespace

// A fault met while the new level is read, after objects, tags and uids of it were made: the
// level in play comes back as it was, with every space, object, tag and the uid counter.
TEST_F(LevelEntryTest, AFaultMetWhileReadingPutsTheLevelInPlayBack)
{
    Factory::Instance()->RegisterAll();
    Factory::Instance()->Register("FailsInPlaceComp", new TCreator<FailsInPlaceComp>());
    const std::string good = PlaceLevel("roundtrip/objects.lvl", "Good.lvl");
    ASSERT_TRUE(mScene->LoadLevel(good));
    const std::vector<Space*> spaces = mScene->GetSpaces();
    GameObject* player = mScene->FindObjectByName("Player");
    ASSERT_NE(player, nullptr);
    const std::vector<std::string> tags = mScene->GetAllTags();
    const uint32_t nextUID = Factory::Instance()->mNextUID;
    mDir.Write("data/Levels/Bad.lvl", R"({"AllTags": ["Fresh"], "name": "Bad", "mUID": 99, "spaces": [
        {"name": "Main", "objects": [{"name": "New", "tags": ["NewTag"], "components": [{"_type": "FailsInPlaceComp"}]}]},
        {"name": "Late", "objects": [{"name": "Newer", "components": [{"_type": "FailsInPlaceComp", "fail": true}]}]}]})");

    FailsInPlaceComp::sReads = 0;
    EXPECT_FALSE(mScene->LoadLevel("./data/Levels/Bad.lvl"));
    EXPECT_EQ(mScene->GetSpaces(), spaces);
    EXPECT_EQ(mScene->FindObjectByName("Player"), player);
    EXPECT_EQ(mScene->FindObjectByName("New"), nullptr);
    EXPECT_EQ(mScene->FindSpace("Late"), nullptr);
    EXPECT_EQ(mScene->GetAllTags(), tags);
    EXPECT_EQ(mScene->GetName(), "Objects");
    EXPECT_NE(mScene->mUID, 99u);
    EXPECT_EQ(Factory::Instance()->mNextUID, nextUID);
    EXPECT_EQ(mScene->GetCurrentLevelPath(), good);
    EXPECT_NE(LastConsoleLine().find("Bad.lvl"), std::string::npos) << LastConsoleLine();
    EXPECT_NE(LastConsoleLine().find("the comp refuses its owner"), std::string::npos) << LastConsoleLine();

    // A sound file is read once per component, and the old level goes.
    FailsInPlaceComp::sReads = 0;
    mDir.Write("data/Levels/Fine.lvl", R"({"spaces": [{"name": "Main", "objects": [
        {"name": "New", "components": [{"_type": "FailsInPlaceComp"}]}]}]})");
    ASSERT_TRUE(mScene->LoadLevel("./data/Levels/Fine.lvl"));
    EXPECT_EQ(FailsInPlaceComp::sReads, 1);
    EXPECT_EQ(mScene->FindObjectByName("Player"), nullptr);
    EXPECT_NE(mScene->FindObjectByName("New"), nullptr);
}

// Integers beyond 32 bits are refused field by field before any conversion: one console line
// each, the defaults kept, the rest of the level read.
TEST_F(LevelEntryTest, OutOfRangeIntegersKeepTheirDefaults)
{
    const size_t before = Console::Instance()->Lines().size();
    ASSERT_TRUE(mScene->LoadLevel(PlaceLevel("edge/huge_numbers.lvl", "Huge.lvl")));
    Space* main = mScene->FindSpace("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetOrder(), 0);
    EXPECT_EQ(main->mGridX, Space::kDefaultGridX);
    EXPECT_EQ(main->mGridY, Space::kDefaultGridY);
    GameObject* far = mScene->FindObjectByName("Far");
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->GetSpaceId(), static_cast<int32_t>(main->mUID));
    EXPECT_EQ(Console::Instance()->Lines().size() - before, 4u) << LastConsoleLine();
    EXPECT_NE(LastConsoleLine().find("out of range"), std::string::npos) << LastConsoleLine();
}

namespace
{
// Levels whose spaces hold objects with components, children and tags.
class LevelObjectsTest : public SceneTestBase, public ::testing::Test
{
protected:
    void SetUp() override { Factory::Instance()->RegisterAll(); }

    static std::vector<std::string> Names(const std::vector<GameObject*>& objects)
    {
        std::vector<std::string> names;
        for (const GameObject* object : objects)
            names.push_back(object->GetName());
        return names;
    }
};
} // namespace

TEST_F(LevelObjectsTest, ObjectsComeBackWithTheirComponentsChildrenAndTags)
{
    ASSERT_TRUE(mScene->LoadLevel(PlaceLevel("roundtrip/objects.lvl", "Objects.lvl")));
    Space* main = mScene->FindSpace("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Names(main->GetRootObjects()), (std::vector<std::string>{"Camera", "Player"}));
    EXPECT_EQ(Names(main->GetObjects()), (std::vector<std::string>{"Camera", "Player", "Hat"}));

    GameObject* camera = mScene->FindObjectByName("Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->mUID, 10u);
    auto* view = camera->GetComponent<CameraComponent>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mUID, 12u) << "components keep their stored uids";

    GameObject* player = mScene->FindObjectById(20);
    ASSERT_NE(player, nullptr);
    auto* transform = player->GetComponent<TransformComponent>();
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetWorldPosition(), glm::vec3(-250.5f, -96.0f, 0.0f));
    ASSERT_EQ(player->GetChildren().size(), 1u);
    GameObject* hat = player->GetChildren().front();
    EXPECT_EQ(hat->GetName(), "Hat");
    EXPECT_EQ(hat->GetParent(), player);
    EXPECT_EQ(mScene->FindObjectById(13), hat) << "children are searched with the space's objects";

    EXPECT_EQ(player->GetTags(), (std::vector<std::string>{"Enemy", "Coin"}));
    EXPECT_EQ(Names(main->GetObjectsWithTag("Coin")), (std::vector<std::string>{"Player", "Hat"}));
    EXPECT_EQ(mScene->GetAllTags(), (std::vector<std::string>{"Enemy", "Coin", "Unused"}));
    EXPECT_EQ(Names(mScene->FindSpace("HUD")->GetObjects()), std::vector<std::string>{"Score"});
}

// Objects the game made for itself (prototypes, helpers) are never written into the level.
TEST_F(LevelObjectsTest, NonSerializableRootsAreLeftOutOfTheSavedLevel)
{
    const std::string path = PlaceLevel("roundtrip/objects.lvl", "Objects.lvl");
    ASSERT_TRUE(mScene->LoadLevel(path));
    for (const char* spaceName : {"Main", "HUD"})
    {
        GameObject* helper = mScene->FindSpace(spaceName)->CreateObject("Helper");
        helper->AddComponent(Factory::Instance()->Create<TransformComponent>());
        helper->mSerializable = false;
    }
    mScene->SaveLevel();
    EXPECT_EQ(mDir.Read("data/Levels/Objects.lvl"), ReadFixture("levels/roundtrip/objects.lvl"));

    // A space left with only such roots writes "objects": null and reads back empty.
    Space* extra = mScene->GetOrCreateSpace("Extra");
    extra->CreateObject("Helper")->mSerializable = false;
    mScene->SaveLevel();
    ASSERT_TRUE(mScene->LoadLevel(path));
    ASSERT_NE(mScene->FindSpace("Extra"), nullptr);
    EXPECT_TRUE(mScene->FindSpace("Extra")->GetObjects().empty());
    EXPECT_EQ(mScene->FindObjectByName("Helper"), nullptr);
}

TEST_F(LevelObjectsTest, TwoMainEntriesFillOneSpaceWithTheObjectsOfBoth)
{
    ASSERT_TRUE(mScene->LoadLevel(PlaceLevel("edge/two_mains_objects.lvl", "Two.lvl")));
    EXPECT_EQ(SpaceNames(), (std::vector<std::string>{"Main", "HUD"}));
    Space* main = mScene->FindSpace("Main");
    EXPECT_EQ(Names(main->GetObjects()), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(main->mUID, 4u);

    mScene->SaveLevel();
    const nlohmann::json saved = nlohmann::json::parse(mDir.Read("data/Levels/Two.lvl"));
    ASSERT_EQ(saved["spaces"].size(), 2u);
    EXPECT_EQ(saved["spaces"][0]["name"], "Main");
    EXPECT_EQ(saved["spaces"][0]["objects"].size(), 3u);
}

// The start level's highest uid, whether a space's, an object's or a component's, is the last
// one used: the next object made gets the one after it.
TEST_F(LevelObjectsTest, HighestUidOverObjectsAndComponentsSetsTheNextUid)
{
    Settings::Instance()->mStartLevel = PlaceLevel("roundtrip/objects.lvl", "Logos.lvl");
    ResourceManager::Instance()->Load(Settings::Instance()->mStartLevel);
    ASSERT_TRUE(mScene->Initialize());
    EXPECT_EQ(mScene->GetHighestId(), 57u) << "the HUD score's collider";
    EXPECT_EQ(Settings::Instance()->mHighestUID, 57u);
    EXPECT_EQ(Factory::Instance()->mNextUID, 58u);
    EXPECT_EQ(mScene->GetMainSpace()->CreateObject("Fresh")->mUID, 58u);
}
