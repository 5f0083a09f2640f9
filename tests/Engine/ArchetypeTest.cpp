/*
 * Saves objects as archetype files, reads them back as held prototypes and makes copies of those
 * in a space. Each test starts from fresh singletons and a temporary data folder; files written
 * through mDir and files reached as "./data/..." are the same ones. A save writes the file and
 * imports it, a later save of the same name re-makes the instances, and a load reads the file
 * again before copying. The last tests feed in missing files, bad names and wrongly typed keys,
 * and judge the outcome by the lines added to the console.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/ArchetypeUpdated.h"
#include "Core/EventDispatcher.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Singleton.h"
#include "Engine/Archetype.h"
#include "Engine/Console.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/Health.h"
#include "Platform/FileSystem.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/ConsoleWatch.h"
#include "Support/TempDataDir.h"

namespace
{
class ArchetypeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fresh singletons: an earlier test of the process may have left some behind.
        DeleteAllSingletons();
        Console::Instance();
        FileSystem::CreateDirectories("./data/Archetypes");
        // Borrowed from the scene: the pointer is good until TearDown clears the scene.
        mSpace = Scene::Instance()->GetMainSpace();
    }
    void TearDown() override
    {
        // The scene is emptied while the singletons its objects may use still exist; deleting the
        // singletons has to come last.
        Scene::Instance()->Clear();
        DeleteAllSingletons();
    }

    // An object of the space with a transform at the position.
    GameObject* MakeObject(const std::string& objectName, const glm::vec3& position)
    {
        GameObject* object = mSpace->CreateObject(objectName);
        auto* transform = Factory::Instance()->Create<TransformComponent>();
        object->AddComponent(transform);
        transform->SetWorldPosition(position);
        return object;
    }

    // The transform is used without a check, so the object must exist and have one. Objects from
    // MakeObject and copies of them do.
    static glm::vec3 PositionOf(GameObject* object)
    {
        return object->GetComponent<TransformComponent>()->GetWorldPosition();
    }

    // Null both when no resource is held under the path and when the resource holds no archetype.
    // The pointer is the held object itself, not a copy, so a test can compare it across two
    // saves.
    static GameObject* Prototype(const std::string& archetypeName)
    {
        auto* resource = FindResource<Archetype>(Archetype::PathFor(archetypeName));
        return resource && resource->Get() ? resource->Get()->GetPrototype() : nullptr;
    }

    // As a member it is made before SetUp and destroyed after TearDown, so the folder outlasts the
    // scene and the singletons that use it.
    TempDataDir mDir;
    Space* mSpace = nullptr;
};
} // namespace

TEST_F(ArchetypeTest, SavingANewArchetypeImportsItWithoutUpdatingAnyone)
{
    GameObject* crate = MakeObject("Crate", {5.0f, 6.0f, 0.0f});
    GameObject* stray = MakeObject("Stray", {1.0f, 1.0f, 0.0f});
    stray->SetArchetypeName("Crate"); // would be re-made by an update

    ASSERT_TRUE(ResourceManager::Instance()->SaveArchetype(crate));
    const std::string path = "./data/Archetypes/Crate.archetype";
    const std::vector<std::string>& paths = ResourceManager::Instance()->ArchetypePaths();
    // A count of exactly one catches a missing import as well as a path listed twice.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), path), 1);
    ASSERT_NE(Prototype("Crate"), nullptr);
    EXPECT_EQ(Prototype("Crate")->GetArchetypeName(), "Crate");
    // The prototype is a template: it stands in no space and is not subscribed, so an update meant
    // for instances does not concern it.
    EXPECT_FALSE(Prototype("Crate")->IsSubscribedToArchetype());
    EXPECT_EQ(Prototype("Crate")->GetSpace(), nullptr);
    // The stray carries the archetype name "Crate" under another object name. Had this first save
    // run an update, it would have been re-made from the crate, so its own name shows it was left
    // alone.
    EXPECT_EQ(stray->GetName(), "Stray");
    EXPECT_EQ(nlohmann::json::parse(mDir.Read("data/Archetypes/Crate.archetype"))["ArchetypeName"], "Crate");
}

TEST_F(ArchetypeTest, SavingAgainRemakesEveryInstanceAtItsOwnPosition)
{
    GameObject* crate = MakeObject("Crate", {5.0f, 6.0f, 0.0f});
    ASSERT_TRUE(ResourceManager::Instance()->SaveArchetype(crate));
    // Made before the crate gets its Health, so a Health found on the copy later can only come
    // from the update.
    GameObject* copy = InstantiateArchetype("Crate", mSpace, {10.0f, 0.0f, 0.0f});
    ASSERT_NE(copy, nullptr);
    GameObject* prototypeBefore = Prototype("Crate");

    crate->AddComponent(Factory::Instance()->Create<Health>());
    ASSERT_TRUE(ResourceManager::Instance()->SaveArchetype(crate));

    EXPECT_EQ(Prototype("Crate"), prototypeBefore) << "re-read in place";
    EXPECT_NE(Prototype("Crate")->GetComponentByName("Health"), nullptr);
    // Both pointers were taken before the second save and are still used here: instances are
    // re-made inside the same GameObject, and the saved object itself is one of them.
    for (GameObject* instance : {copy, crate})
    {
        EXPECT_NE(instance->GetComponentByName("Health"), nullptr);
        EXPECT_EQ(instance->GetArchetypeName(), "Crate");
    }
    // The file holds the crate's position (5, 6, 0), yet the copy must still stand at (10, 0, 0).
    EXPECT_EQ(PositionOf(copy), glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(PositionOf(crate), glm::vec3(5.0f, 6.0f, 0.0f));

    // Renamed and saved: a new archetype; the old one's instances stay as they are.
    crate->SetName("Barrel");
    // Dropping Health makes the next save differ from the old archetype: if saving "Barrel"
    // wrongly updated the "Crate" instances, the copy would lose its Health too.
    crate->RemoveComponent(crate->GetComponentByName("Health"));
    ASSERT_TRUE(ResourceManager::Instance()->SaveArchetype(crate));
    EXPECT_TRUE(FileSystem::Exists("./data/Archetypes/Barrel.archetype"));
    EXPECT_NE(copy->GetComponentByName("Health"), nullptr);
}

TEST_F(ArchetypeTest, InstancesFromTheHeldPrototypeStayOutOfTheLevelFile)
{
    MakeObject("Coin", {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(ResourceManager::Instance()->SaveArchetype(mSpace->FindObjectByName("Coin")));

    // The two ways to make a copy differ: this one takes a position and marks the copy as not
    // serializable, while the loading one below keeps the saved position (0, 0, 0) and stays
    // serializable.
    GameObject* placed = InstantiateArchetype("Coin", mSpace, {3.0f, 4.0f, 0.0f});
    ASSERT_NE(placed, nullptr);
    EXPECT_FALSE(placed->mSerializable);
    EXPECT_EQ(placed->GetSpace(), mSpace);
    EXPECT_EQ(PositionOf(placed), glm::vec3(3.0f, 4.0f, 0.0f));

    GameObject* loaded = LoadAndInstantiateArchetype("Coin", mSpace);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->mSerializable);
    EXPECT_EQ(PositionOf(loaded), glm::vec3(0.0f));
    EXPECT_NE(loaded, placed);
}

TEST_F(ArchetypeTest, OnlyHeldArchetypesAreInstantiatedWithoutALoad)
{
    mDir.CopyFixture("resources/Enemy.archetype", "data/Archetypes/Enemy.archetype");
    // The file is on disk but not held, so there is nothing to copy. The Find below also shows
    // that the refused call did not load it as a side effect.
    EXPECT_EQ(InstantiateArchetype("Enemy", mSpace, {0.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(ResourceManager::Instance()->Find("./data/Archetypes/Enemy.archetype"), nullptr);

    GameObject* enemy = LoadAndInstantiateArchetype("Enemy", mSpace);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetName(), "Enemy");
    // The same call that gave null above now succeeds, because the load left its prototype held.
    EXPECT_NE(InstantiateArchetype("Enemy", mSpace, {0.0f, 0.0f, 0.0f}), nullptr);
}

// A file that cannot be read still gives a held prototype with a new object's defaults, but no
// copy: the load says so in one line, whoever asked.
TEST_F(ArchetypeTest, AFileThatCannotBeReadGivesNoCopyAndOneLine)
{
    struct Case
    {
        const char* what;
        const char* text; // null: no file
        bool made;
        // A piece of the expected console line; null means the console must stay silent.
        const char* line;
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, false, "Could no find Ghost.archetype"},
        {"not JSON", "{ \"name\": ", false, "is not valid JSON"},
        {"readable", "{\"name\": \"Ghost\", \"components\": []}", true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Only the file is removed. The Ghost resource stays held from row to row, so the third
        // row also shows that a load reads the file again: it gives a copy after two failures.
        FileSystem::RemoveFile("./data/Archetypes/Ghost.archetype");
        if (c.text)
            mDir.Write("data/Archetypes/Ghost.archetype", c.text);
        const size_t before = Console::Instance()->Lines().size();
        GameObject* ghost = LoadAndInstantiateArchetype("Ghost", mSpace);
        EXPECT_EQ(ghost != nullptr, c.made);
        const std::vector<std::string> lines = Console::Instance()->Lines();
        // The lines printed by this load alone: with 3 lines before and 4 after, the slice holds
        // the one at index 3.
        const std::vector<std::string> added(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
        // An assertion rather than an expectation, since added[0] is read next and must exist.
        ASSERT_EQ(added.size(), c.line ? 1u : 0u);
        if (c.line)
        {
            EXPECT_NE(added[0].find(c.line), std::string::npos) << added[0];
            EXPECT_EQ(added[0].back(), '\n');
        }
        ASSERT_NE(Prototype("Ghost"), nullptr);
        if (!c.made)
        {
            EXPECT_TRUE(Prototype("Ghost")->GetComponents().empty());
            EXPECT_EQ(Prototype("Ghost")->GetArchetypeName(), "");
        }
        else
            EXPECT_EQ(ghost->GetName(), "Ghost");
    }
}

// Object names become file names: nothing may be written outside the archetype folder.
TEST_F(ArchetypeTest, NamesThatLeaveTheFolderAreRefused)
{
    // The length 4 keeps the zero byte inside the name; without it the string would end at "nu",
    // which is an ordinary name. The last entry is the empty name.
    for (const std::string& bad : {std::string("../Escape"), std::string("a/b"), std::string("a\\b"),
                                   std::string(".."), std::string("nu\0l", 4), std::string()})
    {
        GameObject* object = MakeObject(bad, {0.0f, 0.0f, 0.0f});
        const size_t lines = Console::Instance()->Lines().size();
        EXPECT_FALSE(ResourceManager::Instance()->SaveArchetype(object)) << bad;
        EXPECT_GT(Console::Instance()->Lines().size(), lines) << bad;
        EXPECT_EQ(LoadAndInstantiateArchetype(bad, mSpace), nullptr) << bad;
    }
    // Seen from ./data/Archetypes, "../Escape" would land exactly here.
    EXPECT_FALSE(FileSystem::Exists("./data/Escape.archetype"));
    EXPECT_TRUE(ResourceManager::Instance()->ArchetypePaths().empty());
}

// A key of the wrong kind is one line naming the file and every such key; what is right is still
// read, and a key that stops the reader is not named a second time in the JSON library's words.
TEST_F(ArchetypeTest, WronglyTypedKeysAreNamedInOneLine)
{
    // The files below name component types as text, so the factory must know those names before a
    // file is read.
    Factory::Instance()->RegisterAll();
    struct Case
    {
        const char* what;
        const char* file;
        // Each text must occur in the one line; a file with two wrong keys still gives a single
        // line.
        std::vector<std::string> keys; // empty: no line at all
    };
    // Keys are written as a path from the top of the file, with dots for members and indexes from
    // 0: in "Position": [1, "up", 3] the text is the second entry, so the line names Position[1].
    const std::vector<Case> cases = {
        {"lists that are not lists", R"({"name": "Basic_Enemy", "components": 7, "children": "x"})",
         {"\"components\" (a number, not an array)", "\"children\" (text, not an array)"}},
        {"a component field skipped by its reader",
         R"({"name": "Sign", "components": [{"_type": "TextRenderable", "Text_Transform": {"Translation": "abc"}}]})",
         {"\"components[0].Text_Transform.Translation\" (text, not an array)"}},
        {"a component field that stops its reader",
         R"({"name": "Crate", "components": [{"_type": "TransformComponent", "world_transform": {"Orientation": "abc"}}]})",
         {"\"components[0].world_transform.Orientation\" (text, not a number)"}},
        {"a number in a position",
         R"({"name": "Crate", "components": [{"_type": "TransformComponent", "world_transform": {"Position": [1, "up", 3]}}]})",
         {"\"components[0].world_transform.Position[1]\""}},
        {"a child's component",
         R"({"name": "Body", "children": [{"name": "Arm", "components": [{"_type": "TransformComponent", "enabled": "no"}]}]})",
         {"\"children[0].components[0].enabled\" (text, not true or false)"}},
        {"entries of the wrong kind", R"({"name": "Odd", "tags": ["a", 1], "components": [5, {"name": "untyped"}]})",
         {"\"tags[1]\"", "\"components[0]\" (a number, not an object)", "\"components[1]._type\""}},
        {"not an object at all", R"([1, 2])", {"an archetype is a JSON object"}},
        {"flags where numbers go are read",
         R"({"name": "Fine", "spaceId": true, "tags": ["a"], "components": [{"_type": "TransformComponent", "world_transform": {"Position": [1, 2, 3]}}]})",
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mDir.Write("data/Archetypes/Typed.archetype", c.file);
        ConsoleWatch watch;
        // Called for its effect: the result is dropped, so the call after the load returns only
        // what the load printed.
        watch.NewLines();
        // A new archetype for each row, loaded directly and not through the resource manager, so
        // nothing carries over from the row before.
        Archetype archetype;
        archetype.Load("./data/Archetypes/Typed.archetype");
        const std::vector<std::string> lines = watch.NewLines();
        if (c.keys.empty())
        {
            // The message is evaluated only when the check fails, which is when there is a first
            // line to show.
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << lines.back();
        // Found at 0, so the line starts with the file's path.
        EXPECT_EQ(lines[0].find("./data/Archetypes/Typed.archetype: "), 0u) << lines[0];
        for (const std::string& key : c.keys)
            EXPECT_NE(lines[0].find(key), std::string::npos) << key << " in " << lines[0];
    }
    // What is right beside a wrong key is still read.
    mDir.Write("data/Archetypes/Typed.archetype", cases[0].file);
    // The first row has two wrong lists beside a good name, and the name must come through.
    Archetype archetype;
    archetype.Load("./data/Archetypes/Typed.archetype");
    EXPECT_EQ(archetype.GetPrototype()->GetName(), "Basic_Enemy");
}
