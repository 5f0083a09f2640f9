/*
 * Runs the editor's commands for exporting, importing, renumbering, moving, deleting and searching
 * against the live Scene and checks what they leave behind. A test builds objects with fixed uids
 * through Make, calls EditorCommands, then looks at the scene's lists, the console's lines or the
 * JSON under ./data. Scene, Factory, Console and Editor are shared singletons, so some counts are
 * compared before and after a call. A command that puts work off until the frame's end needs
 * Frames before its result is checked.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/EditorCommands.h"
#include "Editor/Editor.h"
#include "Engine/Console.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "EditorSession.h"

namespace
{
class EditorCommandsTest : public EditorSession
{
protected:
    Space* Main() const { return Scene::Instance()->GetFirstSpace(); }

    // Creates a root object with a transform in the given space, or in the first space when space
    // is null. The uid is written over the one the object was created with and is not checked, so
    // two calls may share an id, as the duplicate test needs.
    GameObject* Make(const std::string& objectName, uint32_t uid, Space* space = nullptr)
    {
        GameObject* object = (space ? space : Main())->CreateObject(objectName);
        object->mUID = uid;
        object->AddComponent(Factory::Instance()->Create<TransformComponent>());
        return object;
    }

    // Counts the objects of that name anywhere in a level's JSON, nested children included. A node
    // must also hold "components" to count, so another entry that merely has the same "name" does
    // not raise the number.
    static int CountNamed(const nlohmann::json& node, const std::string& objectName)
    {
        int count = 0;
        if (node.is_object())
        {
            auto it = node.find("name");
            if (it != node.end() && it->is_string() && *it == objectName && node.contains("components"))
                ++count;
        }
        // Only arrays and objects are walked. Iterating a json number or string yields that value
        // itself once, so without this check the recursion would never end.
        if (node.is_structured())
            for (const auto& item : node)
                count += CountNamed(item, objectName);
        return count;
    }

    // Walks the tree under each space's roots with an explicit stack and keeps repeats, which is
    // what the duplicate check looks for. An object listed both as a root and as a child is
    // visited twice and looks like a duplicate.
    static std::vector<uint32_t> AllObjectIds()
    {
        std::vector<uint32_t> ids;
        std::vector<const GameObject*> stack;
        for (const Space* space : Scene::Instance()->GetSpaces())
            for (const GameObject* root : space->GetRootObjects())
                stack.push_back(root);
        while (!stack.empty())
        {
            const GameObject* object = stack.back();
            stack.pop_back();
            ids.push_back(object->mUID);
            for (const GameObject* child : object->GetChildren())
                stack.push_back(child);
        }
        return ids;
    }
};

// The file name joins export name, object name and uid, so either name could carry a path
// separator into it. ExportObjectPath answers such a name with an empty string, and ExportObject
// returns false.
TEST_F(EditorCommandsTest, ExportNamesAreCheckedAndWritten)
{
    FileSystem::CreateDirectories("./data/ExportedObjects");
    GameObject* crate = Make("Crate", 12);
    EXPECT_TRUE(EditorCommands::ExportObject(*crate, "A"));
    nlohmann::json written;
    ASSERT_TRUE(JsonFile::Read("./data/ExportedObjects/A_Crate_12.json", written));
    EXPECT_EQ(written["name"], "Crate");

    struct Case
    {
        const char* exportName;
        const char* objectName;
    };
    // The first two cases put the separator in the export name, the last two in the object name.
    // The backslash is refused too, whether or not the platform treats it as a separator.
    for (const Case& c : {Case{"../x", "Crate"}, Case{"a/b", "Crate"}, Case{"A", "..\\up"}, Case{"A", "sub/dir"}})
    {
        crate->SetName(c.objectName);
        EXPECT_EQ(EditorCommands::ExportObjectPath(c.exportName, *crate), "") << c.exportName << " " << c.objectName;
        EXPECT_FALSE(EditorCommands::ExportObject(*crate, c.exportName));
    }
    EXPECT_EQ(FileSystem::ListFolder("./data/ExportedObjects"), std::vector<std::string>{"A_Crate_12.json"});
    EXPECT_FALSE(mDir.Exists("x_Crate_12.json"));

    // No folder: one console line, nothing written.
    std::filesystem::remove_all("./data/ExportedObjects");
    // The loop left the name at "sub/dir", which is refused for its slash; a plain name makes the
    // missing folder the only reason to fail.
    crate->SetName("Crate");
    const auto writeLines = [] {
        const std::vector<std::string> lines = Console::Instance()->Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find("Could not write") != std::string::npos; });
    };
    // Counted as a difference because the console may already hold such lines. The object export
    // adds one and the level export a second, hence 1 and then 2.
    const auto before = writeLines();
    EXPECT_FALSE(EditorCommands::ExportObject(*crate, "A"));
    EXPECT_EQ(writeLines() - before, 1);
    EXPECT_FALSE(EditorCommands::ExportLevel("A"));
    EXPECT_EQ(writeLines() - before, 2);
}

TEST_F(EditorCommandsTest, NewIdsSkipHeldOnesAndNeverRepeat)
{
    Make("Zero", 0);
    Make("One", 1);
    GameObject* target = Make("Target", 50);
    const std::unordered_set<uint32_t> before = EditorCommands::HeldIds();
    EditorCommands::GenerateNewId(*target);
    const uint32_t first = target->mUID;
    EditorCommands::GenerateNewId(*target);
    EXPECT_FALSE(before.count(first)) << first;
    EXPECT_FALSE(before.count(target->mUID)) << target->mUID;
    EXPECT_NE(first, target->mUID);
    EXPECT_NE(target->mUID, IBase::kNoUID);

    // The counter's wrap never hands out the "no uid" value.
    Factory::Instance()->mUID = IBase::kNoUID - 1;
    std::unordered_set<uint32_t> held;
    EXPECT_EQ(EditorCommands::NextId(held), 0u);
    EXPECT_FALSE(held.count(IBase::kNoUID));
}

// Parent and child share uid 3 at different depths, so a pass over the roots alone would miss the
// clash.
TEST_F(EditorCommandsTest, RemoveDuplicatedIdsRenumbersChildrenToo)
{
    GameObject* parent = Make("Parent", 3);
    GameObject* child = Make("Child", 3);
    GameObject* grandchild = Make("Grandchild", 0);
    Make("Other", 1);
    parent->AddChild(child);
    child->AddChild(grandchild);
    // Children live under their parents, not among the space's roots.
    auto& roots = const_cast<std::vector<GameObject*>&>(Main()->GetRootObjects());
    // AllObjectIds reaches these two through their parents; left among the roots they would be
    // visited twice and reported as duplicates.
    roots.erase(std::remove(roots.begin(), roots.end(), child), roots.end());
    roots.erase(std::remove(roots.begin(), roots.end(), grandchild), roots.end());

    for (int run = 0; run < 2; ++run)
    {
        EditorCommands::RemoveDuplicatedIds();
        std::vector<uint32_t> ids = AllObjectIds();
        // Sorting puts equal ids side by side, so adjacent_find returns end only when all are
        // distinct. The size of 4 shows that the walk reached every object.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "run " << run;
        EXPECT_EQ(ids.size(), 4u);
        for (uint32_t id : ids)
            EXPECT_NE(id, Main()->mUID);
    }
}

// Only the moved parent becomes a root of the new space, yet the children's space, space id and
// component registrations must change with it.
TEST_F(EditorCommandsTest, MovingToASpaceTakesTheSubtreeAndSavesEachObjectOnce)
{
    Space* other = Scene::Instance()->GetOrCreateSpace("Other");
    GameObject* parent = Make("Parent", 100);
    GameObject* child = Make("Child", 101);
    GameObject* grandchild = Make("Grandchild", 102);
    parent->AddChild(child);
    child->AddChild(grandchild);
    auto& roots = const_cast<std::vector<GameObject*>&>(Main()->GetRootObjects());
    roots.erase(std::remove(roots.begin(), roots.end(), child), roots.end());
    roots.erase(std::remove(roots.begin(), roots.end(), grandchild), roots.end());

    EditorCommands::MoveToSpace(parent, other);
    EXPECT_EQ(other->GetRootObjects(), std::vector<GameObject*>{parent});
    EXPECT_TRUE(Main()->GetRootObjects().empty());
    EXPECT_TRUE(Main()->GetObjects().empty());
    for (GameObject* object : {parent, child, grandchild})
    {
        EXPECT_EQ(object->GetSpace(), other) << object->GetName();
        EXPECT_EQ(object->GetSpaceId(), static_cast<int32_t>(other->mUID));
        // A space lists its components by type name. Each pointer must be in the new space's list
        // and gone from the old one, or both spaces would hold the same component.
        for (IComp* component : object->GetComponents())
        {
            const auto& list = other->GetComponents("TransformComponent");
            EXPECT_NE(std::find(list.begin(), list.end(), component), list.end()) << object->GetName();
            const auto& old = Main()->GetComponents("TransformComponent");
            EXPECT_EQ(std::find(old.begin(), old.end(), component), old.end()) << object->GetName();
        }
    }

    // A child written both under its parent and as a root of its own would give a count of 2.
    Scene::Instance()->SaveLevel();
    const std::string path = Scene::Instance()->GetCurrentLevelPath();
    nlohmann::json level;
    ASSERT_TRUE(JsonFile::Read(path, level)) << path;
    for (const char* objectName : {"Parent", "Child", "Grandchild"})
        EXPECT_EQ(CountNamed(level, objectName), 1) << objectName;
    Scene::Instance()->ReloadLevel();
    for (const char* objectName : {"Parent", "Child", "Grandchild"})
        EXPECT_NE(Scene::Instance()->FindObjectByName(objectName), nullptr) << objectName;
}

struct PathCase
{
    const char* what;
    std::string chosen; // relative to the test's root
    std::string folder;
    std::string expected;
};

// PathInside turns an absolute or dotted path into its plain ./data form, and returns an empty
// string unless it names an existing file inside the folder.
TEST_F(EditorCommandsTest, ChosenPathsMustLieInsideTheirFolder)
{
    mDir.Write("data/Levels/A.lvl", R"({"spaces": []})");
    mDir.Write("data/ExportedObjects/B.json", "{}");
    // The text "metadata/" contains "data/", so a plain substring search would wrongly accept this
    // path.
    mDir.Write("metadata/C.lvl", "{}");
    mDir.Write("outside/D.lvl", "{}");
    // By its text data/Link/D.lvl lies inside data, but the link resolves to outside/D.lvl. The
    // check has to follow links to refuse it.
    std::filesystem::create_symlink(mDir.Root() + "/outside", mDir.Root() + "/data/Link");
    const std::string root = mDir.Root() + "/";
    const PathCase cases[] = {
        {"inside, absolute", root + "data/Levels/A.lvl", "./data", "./data/Levels/A.lvl"},
        {"inside, relative with dots", "./data/Levels/../Levels/A.lvl", "./data", "./data/Levels/A.lvl"},
        {"a folder named metadata", root + "metadata/C.lvl", "./data", ""},
        {"a symbolic link out", root + "data/Link/D.lvl", "./data", ""},
        {"outside", root + "outside/D.lvl", "./data", ""},
        {"a folder, not a file", root + "data/Levels", "./data", ""},
        {"missing", root + "data/Levels/None.lvl", "./data", ""},
        {"export inside", root + "data/ExportedObjects/B.json", "./data/ExportedObjects", "./data/ExportedObjects/B.json"},
        {"import from the level folder", root + "data/Levels/A.lvl", "./data/ExportedObjects", ""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(EditorCommands::PathInside(c.chosen, c.folder), c.expected) << c.what;

    EXPECT_TRUE(EditorCommands::AddLevel(root + "data/Levels/A.lvl"));
    // The level is registered under the ./data form, not under the absolute path that was passed
    // in.
    EXPECT_NE(ResourceManager::Instance()->Resources(2).count("./data/Levels/A.lvl"), 0u);
    EXPECT_FALSE(EditorCommands::AddLevel(root + "metadata/C.lvl"));
    EXPECT_FALSE(EditorCommands::AddLevel(""));
}

// Left out of the export are "the_player_spawn", which has "player" only as a part, and "Camera",
// while "CameraRig" stays: the two words are not matched in the same way.
TEST_F(EditorCommandsTest, ExportedLevelImportsAsOneObjectAndLeavesTheSceneAsItWas)
{
    FileSystem::CreateDirectories("./data/ExportedObjects");
    Make("Crate", 10);
    Make("the_player_spawn", 11);
    Make("Camera", 12);
    Make("CameraRig", 13);
    GameObject* hidden = Make("Door", 14);
    hidden->SetEnabled(false);
    nlohmann::json before = nlohmann::json::object();
    // The scene is written to JSON before and after the export; equal documents mean that building
    // the exported tree left the saved state unchanged.
    Scene::Instance()->ToJson(before);

    ASSERT_TRUE(EditorCommands::ExportLevel("A"));
    nlohmann::json after = nlohmann::json::object();
    Scene::Instance()->ToJson(after);
    EXPECT_EQ(before, after);
    EXPECT_FALSE(EditorCommands::ExportLevel("../A"));

    const size_t rootsBefore = Main()->GetRootObjects().size();
    GameObject* imported = EditorCommands::ImportObject(mDir.Root() + "/data/ExportedObjects/A_lvl_.json");
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->GetName(), "A_lvl");
    EXPECT_EQ(Main()->GetRootObjects().size(), rootsBefore + 1);
    std::vector<std::string> childNames;
    for (const GameObject* child : imported->GetChildren())
    {
        childNames.push_back(child->GetName());
        EXPECT_TRUE(child->IsEnabled()) << child->GetName();
    }
    EXPECT_EQ(childNames, (std::vector<std::string>{"Crate", "CameraRig", "Door"}));
    for (uint32_t uid : {10u, 11u, 12u, 13u, 14u})
        EXPECT_NE(imported->mUID, uid);
    Frames(2);
}

// The export's root is a new object of the factory (its next uid) and writes itself as an object
// does: "children" only when some root was taken.
TEST_F(EditorCommandsTest, ExportedLevelRootIsAFactoryObjectWithChildrenOnlyWhenTaken)
{
    FileSystem::CreateDirectories("./data/ExportedObjects");
    // Each case adds its roots to those of the cases before it.
    struct Case
    {
        const char* name;
        std::vector<std::string> added;
        std::vector<std::string> children; // empty: no "children" key
    };
    // Roots pile up: by "Kept" the scene holds Player, camera, Crate, the_player_spawn and Door,
    // and only Crate and Door are taken. The lower-case "camera" is left out as well.
    const Case cases[] = {
        {"Nothing", {}, {}},
        {"OnlyLeftOut", {"Player", "camera"}, {}},
        {"Kept", {"Crate", "the_player_spawn", "Door"}, {"Crate", "Door"}},
    };
    uint32_t uid = 100;
    for (const Case& c : cases)
    {
        for (const std::string& root : c.added)
            Make(root, uid++);
        const uint32_t next = Factory::Instance()->mNextUID;
        ASSERT_TRUE(EditorCommands::ExportLevel(c.name)) << c.name;
        nlohmann::json file;
        ASSERT_TRUE(JsonFile::Read(std::string("./data/ExportedObjects/") + c.name + "_lvl_.json", file)) << c.name;
        EXPECT_EQ(file.value("mUID", 0u), next) << c.name;
        EXPECT_EQ(file.value("name", ""), std::string(c.name) + "_lvl");
        EXPECT_EQ(file.contains("children"), !c.children.empty()) << c.name;
        std::vector<std::string> children;
        // A missing key reads as an empty array, so a case without children compares equal to its
        // empty list.
        for (const nlohmann::json& child : file.value("children", nlohmann::json::array()))
            children.push_back(child.value("name", ""));
        EXPECT_EQ(children, c.children) << c.name;
    }
}

// A file inside the export folder yields an object even when its content is unusable, and that
// object keeps its default name with no components or children. A file outside the folder gives a
// null result and no new root.
TEST_F(EditorCommandsTest, BadImportsLeaveTheEmptyObject)
{
    mDir.Write("data/ExportedObjects/text.json", "not json");
    mDir.Write("data/ExportedObjects/types.json", R"({"name": 5, "children": "no"})");
    mDir.Write("data/Levels/elsewhere.json", R"({"name": "X"})");
    struct Case
    {
        const char* file;
        bool createsObject;
    };
    for (const Case& c : {Case{"data/ExportedObjects/text.json", true}, Case{"data/ExportedObjects/types.json", true},
                          Case{"data/Levels/elsewhere.json", false}})
    {
        // Measured in each pass, because objects from earlier passes stay in the scene.
        const size_t roots = Main()->GetRootObjects().size();
        GameObject* imported = EditorCommands::ImportObject(mDir.Root() + "/" + c.file);
        EXPECT_EQ(imported != nullptr, c.createsObject) << c.file;
        if (imported)
        {
            EXPECT_EQ(imported->GetName(), "Game Object") << c.file;
            EXPECT_TRUE(imported->GetComponents().empty()) << c.file;
            EXPECT_TRUE(imported->GetChildren().empty()) << c.file;
        }
        Frames(1);
        EXPECT_EQ(Main()->GetRootObjects().size(), roots + (c.createsObject ? 1 : 0)) << c.file;
    }
}

// Deletion goes by the space pointer and not by its name, and only takes effect when the frame
// ends. Until then the space is still listed and its object still belongs to it.
TEST_F(EditorCommandsTest, SpaceDeleteWaitsForTheFrameEndAndTakesThatSpace)
{
    Space* first = Scene::Instance()->GetOrCreateSpace("Twin");
    Make("InFirst", 200, first);
    // Created under another name and then renamed, because GetOrCreateSpace("Twin") would return
    // the first space again.
    Space* second = Scene::Instance()->GetOrCreateSpace("Other");
    second->SetName("Twin"); // two spaces of one name: the row's own goes
    GameObject* kept = Make("InSecond", 201, second);
    // The editor now points at the space to be deleted; this has to be null afterwards, or it
    // would refer to a space that is gone.
    Editor::Instance()->mArchetypeTarget = second;

    EditorCommands::DeleteSpace(second);
    EXPECT_EQ(Scene::Instance()->GetSpaces().size(), 3u); // still there until the frame ends
    EXPECT_EQ(kept->GetSpace(), second);
    Frames(1);
    const auto& spaces = Scene::Instance()->GetSpaces();
    EXPECT_EQ(spaces.size(), 2u);
    EXPECT_NE(std::find(spaces.begin(), spaces.end(), first), spaces.end());
    EXPECT_EQ(Editor::Instance()->mArchetypeTarget, nullptr);
    EXPECT_NE(Scene::Instance()->FindObjectByName("InFirst"), nullptr);
    EXPECT_EQ(Scene::Instance()->FindObjectByName("InSecond"), nullptr);
    Frames(2);
}

TEST_F(EditorCommandsTest, SearchesByUidAndName)
{
    Make("Player", 7);
    Make("Platform_1", 8);
    Make("platform", 9);
    struct UidCase
    {
        const char* text;
        std::vector<std::string> found;
    };
    // Leading digits are read and the rest ignored, so "8abc" finds uid 8. 4294967303 is 2^32 + 7:
    // cut to 32 bits it would become 7 and find Player, so a value that is too large must match
    // nothing.
    const UidCase uidCases[] = {
        {"7", {"Player"}}, {"8abc", {"Platform_1"}}, {"abc", {}}, {"99999999999", {}}, {"4294967303", {}}, {"", {}},
    };
    Make("Zero", 0);
    for (const UidCase& c : uidCases)
    {
        std::vector<std::string> names;
        for (const GameObject* object : EditorCommands::SearchByUid(c.text))
            names.push_back(object->GetName());
        std::vector<std::string> expected = c.found;
        if (std::string(c.text) == "abc" || std::string(c.text).empty())
            expected = {"Zero"}; // no digits reads as 0
        EXPECT_EQ(names, expected) << c.text;
    }

    // The match respects case: "Pl" finds Player and Platform_1 but not platform.
    std::vector<std::string> listed;
    for (const GameObject* root : Main()->GetRootObjects())
        if (EditorCommands::NameMatches(root->GetName(), "Pl"))
            listed.push_back(root->GetName());
    EXPECT_EQ(listed, (std::vector<std::string>{"Player", "Platform_1"}));
    EXPECT_TRUE(EditorCommands::NameMatches("anything", ""));
}
} // namespace
