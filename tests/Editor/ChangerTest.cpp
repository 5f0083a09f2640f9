/*
 * Exercises the editor's change journal, which files JSON copies of objects under data/temp as
 * they are created, edited or deleted. Picking an object writes a snapshot; recording an edit
 * files that snapshot as "<uid>_<position>.json" and then replaces it with the object's present
 * state. The journal is a singleton shared by the tests, so each one begins with a Reset, which
 * empties both the journal and its folder.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/Changer.h"
#include "Editor/Editor.h"
#include "Editor/EditorStateMachine.h"
#include "Engine/Console.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"
#include "Space/Space.h"
#include "Support/TempDataDir.h"

namespace
{
class ChangerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Factory::Instance()->RegisterAll();
        ASSERT_TRUE(Changer::Instance()->Reset());
    }

    // Static helper that reports an unreadable path as a failure but still returns, giving null
    // JSON to the caller.
    static nlohmann::json Read(const std::string& path)
    {
        nlohmann::json j;
        EXPECT_TRUE(JsonFile::Read(path, j)) << path;
        return j;
    }

    // As a member it is constructed before SetUp runs, so the folder is in place when Reset is
    // called.
    TempDataDir mDir;
};

// Pick, then two edits: each edit files the object as it was before, the snapshot follows it.
TEST_F(ChangerTest, EditsFileTheObjectAsItWasBeforeEachEdit)
{
    GameObject object;
    object.mUID = 7;
    object.SetName("Crate");
    Editor::Instance()->SelectObject(&object);
    Changer* journal = Changer::Instance();

    object.SetName("Crate2");
    // Files the picked state "Crate" at position 0 and moves the snapshot on to "Crate2", which
    // the second edit then files at position 1.
    journal->Record(&object, kObjectEdited);
    object.SetName("Crate3");
    journal->Record(&object, kObjectEdited);

    EXPECT_EQ(Read("./data/temp/7_0.json")["name"], "Crate");
    EXPECT_EQ(Read("./data/temp/7_1.json")["name"], "Crate2");
    EXPECT_EQ(Read(Changer::kPickedBeforePath)["name"], "Crate3");
    EXPECT_EQ(FileSystem::ListFolder("./data/temp"),
              (std::vector<std::string>{"7_0.json", "7_1.json", "picked_obj_before.json"}));
    ASSERT_EQ(journal->mJournal.size(), 2u);
    EXPECT_EQ(journal->mCount, 2);
    // The index in the journal matches the number in the file name: entry 1 belongs to 7_1.json.
    EXPECT_EQ(journal->mJournal[1].mUID, 7u);
    EXPECT_EQ(journal->mJournal[1].mAction, kObjectEdited);
    // The editor outlives this local object, so the selection is dropped before it goes out of
    // scope.
    Editor::Instance()->SelectObject(nullptr);
}

TEST_F(ChangerTest, RecordsAsTheTableFilesThem)
{
    struct Case
    {
        const char* what;
        int32_t action;
        bool picked;        // a pick snapshot exists before the record
        bool numberedFile;  // "<uid>_0.json" is written
        const char* holds;  // the name the numbered file holds
    };
    const std::vector<Case> cases = {
        {"space created: the space now", kSpaceCreated, false, true, "Now"},
        {"space deleted: the space now", kSpaceDeleted, false, true, "Now"},
        {"object created: no file", kObjectCreated, true, false, nullptr},
        {"an unknown code is an edit", 9, true, true, "Before"},
        {"an edit without a pick snapshot writes no numbered file", kObjectEdited, false, false, nullptr},
    };
    for (const Case& c : cases)
    {
        Changer* journal = Changer::Instance();
        // Empties the folder as well, so a snapshot from the previous case cannot stand in for a
        // missing pick, and positions restart at 0.
        ASSERT_TRUE(journal->Reset());
        Space space;
        space.mUID = 40;
        space.SetName("Before");
        if (c.picked)
            Changer::WritePickedSnapshot(&space);
        // Renaming between snapshot and record shows which state was filed: "Before" comes from
        // the snapshot, "Now" from the live object.
        space.SetName("Now");
        journal->Record(&space, c.action);
        EXPECT_EQ(journal->mCount, 1) << c.what;
        EXPECT_EQ(mDir.Exists("data/temp/40_0.json"), c.numberedFile) << c.what;
        if (c.holds)
        {
            EXPECT_EQ(Read("./data/temp/40_0.json")["name"], c.holds) << c.what;
        }
        // True for the last case alone. The record still counts and warns, and leaves a snapshot
        // for the following edit.
        if (!c.picked && c.action == kObjectEdited)
        {
            const std::vector<std::string> lines = Console::Instance()->Lines();
            ASSERT_FALSE(lines.empty());
            EXPECT_NE(lines.back().find("no snapshot of Now before its edit"), std::string::npos) << lines.back();
            EXPECT_EQ(Read(Changer::kPickedBeforePath)["name"], "Now") << "the next edit has its snapshot";
        }
        space.Shutdown();
    }
}

TEST_F(ChangerTest, PositionsCountEveryRecordAndResetStartsAgain)
{
    Changer* journal = Changer::Instance();
    Space space;
    space.mUID = 3;
    journal->Record(&space, kSpaceCreated);
    GameObject other;
    other.mUID = 9;
    // These write no file but take positions 1 to 4, so the deletion below lands at 5 and becomes
    // 3_5.json.
    for (int i = 0; i < 4; ++i)
        journal->Record(&other, kObjectCreated);
    journal->Record(&space, kSpaceDeleted);
    journal->Record(nullptr, kSpaceDeleted);
    EXPECT_TRUE(mDir.Exists("data/temp/3_0.json"));
    EXPECT_TRUE(mDir.Exists("data/temp/3_5.json"));
    EXPECT_EQ(journal->mCount, 6) << "a missing object records nothing";

    ASSERT_TRUE(journal->Reset());
    EXPECT_EQ(journal->mCount, 0);
    EXPECT_TRUE(journal->mJournal.empty());
    EXPECT_TRUE(FileSystem::IsDirectory("./data/temp"));
    EXPECT_TRUE(FileSystem::ListFolder("./data/temp").empty());
    journal->Record(&space, kSpaceCreated);
    EXPECT_TRUE(mDir.Exists("data/temp/3_0.json"));
    space.Shutdown();
}

TEST_F(ChangerTest, SelectingNothingWritesNullAndClearsTheSelection)
{
    GameObject object;
    Editor* editor = Editor::Instance();
    editor->SelectObject(&object);
    EXPECT_EQ(editor->SelectObject(nullptr), nullptr);
    EXPECT_EQ(editor->GetSelectedObject(), nullptr);
    // The state machine keeps its own picked pointer, which has to be cleared along with the
    // editor's selection.
    EXPECT_EQ(editor->GetStateMachine()->GetPickedObject(), nullptr);
    // The snapshot file is overwritten with JSON null rather than removed, so no state of the
    // earlier object remains in it.
    EXPECT_TRUE(Read(Changer::kPickedBeforePath).is_null());
}
} // namespace
