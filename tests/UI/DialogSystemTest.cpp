/*
 * Checks how the dialogue store reads, numbers and writes its file, with each test in a temporary
 * data folder. The first Store() call after the singletons are deleted makes a new store, so tests
 * delete them to start over, then load, edit and save through that one instance. Lines are held by
 * language, 0 to 2 for English, Spanish and Basque, and then by id, while the next free id is kept
 * apart from them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Core/Singleton.h"
#include "Engine/Console.h"
#include "Game/UI/DialogSystem.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"
#include "Support/TempDataDir.h"

namespace
{
using json = nlohmann::json;
constexpr const char* kFile = "data/Dialogues/Dialogues.json";

// A fresh store per test, in a temporary data folder.
class DialogSystemTest : public ::testing::Test
{
protected:
    // Done on both sides of a test: here it clears what an earlier test may have left, and in
    // TearDown() it removes the store while the temporary folder still exists, since mDir goes
    // later, with the fixture.
    void SetUp() override { DeleteAllSingletons(); }
    void TearDown() override { DeleteAllSingletons(); }
    DialogSystem* Store() { return DialogSystem::Instance(); }
    TempDataDir mDir;
};

TEST_F(DialogSystemTest, ValidFileReadsAndIsWrittenBackAsItWas)
{
    std::string original;
    ASSERT_TRUE(FileSystem::ReadFile(VORLUNE_SOURCE_DIR "/data/Dialogues/Dialogues.json", original));
    mDir.Write(kFile, original);
    Store()->LoadFile();
    EXPECT_EQ(Store()->mNextId, 10u);
    EXPECT_EQ(Store()->GetDialog(0, 1).mDialog, "Press Space to jump.");
    EXPECT_EQ(Store()->GetDialog(2, 0).mSpeed, 20);
    EXPECT_EQ(Store()->GetDialog(1, 0).mDialog, "Pulsa A y D\npara moverte.");
    EXPECT_EQ(Store()->GetDialog(1, 3).mDialog, "Pulsa May\xC3\xBAs para un impulso:\nun avance r\xC3\xA1pido.");

    // With other contents in the file, the last comparison passes only if SaveFile() really wrote,
    // and wrote the original byte for byte.
    mDir.Write(kFile, "changed");
    Store()->mKeepFile = false;
    ASSERT_TRUE(Store()->SaveFile());
    EXPECT_EQ(mDir.Read(kFile), original);
}

// Each of these files is refused as a whole. LoadFile() still returns true, but no line is taken,
// and the store then declines to save even with a new line in it, so the file keeps its bytes.
TEST_F(DialogSystemTest, FileThatIsNoStoreSurvivesTheRun)
{
    const std::vector<std::string> files = {
        "{ \"mLastDialogID\": 1, ",                            // cut short
        "[1, 2, 3]",                                           // no object
        "{\"notes\": \"mine\"}",                               // neither count nor line
        "{\"0\": 5}",                                          // a line that is no object
        "{\"TotalDialogs\": -1}",                              // a count of the wrong kind
        "{\"mLastDialogID\": 1, \"TotalDialogs\": 2, \"0\": {}}", // entries missing
        "{\"mLastDialogID\": 1, \"TotalDialogs\": 1, \"0\": {\"English\": {\"mDialog\": 3}}}",
        "{\"mLastDialogID\": \"one\", \"TotalDialogs\": 0}",
    };
    for (const std::string& text : files)
    {
        SCOPED_TRACE(text);
        DeleteAllSingletons();
        mDir.Write(kFile, text);
        EXPECT_TRUE(Store()->LoadFile());
        EXPECT_TRUE(Store()->mDialogs.empty());
        Store()->NewDialog();
        EXPECT_FALSE(Store()->SaveFile());
        EXPECT_EQ(mDir.Read(kFile), text);
    }
}

TEST_F(DialogSystemTest, NoFileGivesAnEmptyStoreThatIsWrittenAtShutdown)
{
    // Puts the folder in place without the dialogue file, so loading finds no store there.
    mDir.Write("data/Dialogues/.keep", "");
    Store()->LoadFile();
    EXPECT_EQ(Store()->NewDialog(), 0u);
    EXPECT_EQ(Store()->NewDialog(), 1u);
    // 0xff never occurs in UTF-8, and the JSON library's default dump throws on such a string, so
    // saving can't rely on that default.
    Store()->GetCurrentDialog(1).mDialog = "Hola \xff";
    ASSERT_TRUE(Store()->SaveFile()) << "a line that is not UTF-8 still saves";

    nlohmann::json j;
    ASSERT_TRUE(JsonFile::Read("./data/Dialogues/Dialogues.json", j));
    EXPECT_EQ(j["TotalDialogs"], 2);
    EXPECT_EQ(j["mLastDialogID"], 2);
    for (const char* language : {"English", "Spanish", "Basque"})
        EXPECT_EQ(j["0"][language]["mDialog"], "PlaceHolder") << language;
    EXPECT_EQ(j["1"]["English"]["mSpeed"], 1);
}

TEST_F(DialogSystemTest, ReadingFollowsTheEntryKeysAndWritesMissingLinesEmpty)
{
    // The saved next id, 1, is below the twelve lines present, and each mID differs from its key,
    // so the checks show which number is followed.
    nlohmann::json j = {{"mLastDialogID", 1}, {"TotalDialogs", 12}};
    for (int i = 0; i < 12; ++i)
        for (const char* language : {"English", "Spanish", "Basque"})
            j[std::to_string(i)][language] = {
                {"mDialog", "line " + std::to_string(i)}, {"mDialogGamepad", ""}, {"mID", 40 + i}, {"mSpeed", -i}};
    Store()->FromJson(j);
    EXPECT_EQ(Store()->GetDialog(2, 11).mDialog, "line 11");
    EXPECT_EQ(Store()->GetDialog(0, 3).mID, 43) << "kept as read, keyed by the entry";
    EXPECT_EQ(Store()->NewDialog(), 12u) << "a next id saved below the count passes the lines held";
    EXPECT_EQ(Store()->GetDialog(1, 1).mDialog, "line 1");
    // Takes the new line out of English again. Writing runs to the highest English id, now 11,
    // which makes the count 12.
    Store()->mDialogs[0].erase(12);

    Store()->mDialogs[2].erase(5);
    nlohmann::json out;
    Store()->ToJson(out);
    EXPECT_EQ(out["TotalDialogs"], 12);
    EXPECT_EQ(out["5"]["Basque"]["mDialog"], "");
    EXPECT_EQ(out["10"]["English"]["mSpeed"], -10);
    const std::string text = JsonFile::Dump(out);
    // Keys are ordered as text and not as numbers: 1, 10, 11, 2. The closing quote in the search
    // string keeps the key 1 from matching 10.
    EXPECT_LT(text.find("\"1\": {"), text.find("\"10\": {"));
    EXPECT_LT(text.find("\"11\": {"), text.find("\"2\": {"));
}

TEST_F(DialogSystemTest, ElevenLinesRoundTripByteForByte)
{
    mDir.Write("data/Dialogues/.keep", "");
    for (int i = 0; i < 11; ++i)
    {
        const int id = static_cast<int>(Store()->NewDialog());
        Store()->mEditingLanguage = i % 3;
        Store()->SetDialogText("Line " + std::to_string(i) + "\nsecond row", id);
        Store()->SetDialogGamepadText(i % 2 ? "" : "Pad \u00e9", id);
    }
    ASSERT_TRUE(Store()->SaveFile());
    const std::string written = mDir.Read(kFile);
    EXPECT_LT(written.find("\"1\": {"), written.find("\"10\": {"));
    EXPECT_LT(written.find("\"10\": {"), written.find("\"2\": {"));
    EXPECT_LT(written.find("\"TotalDialogs\": 11"), written.find("\"mLastDialogID\": 11"));

    DeleteAllSingletons();
    Store()->LoadFile();
    EXPECT_EQ(Store()->GetDialog(1, 4).mDialog, "Line 4\nsecond row") << "edited in Spanish";
    EXPECT_EQ(Store()->GetDialog(0, 4).mDialog, "PlaceHolder");
    // Emptied so that the comparison can't pass on the bytes left by the first save.
    mDir.Write(kFile, "");
    ASSERT_TRUE(Store()->SaveFile());
    EXPECT_EQ(mDir.Read(kFile), written);
}

// Lines looked up past the count (or edited where a language lacked them) are written, never
// dropped, and the count agrees with the entries.
TEST_F(DialogSystemTest, WritingRunsToTheHighestEnglishId)
{
    struct Case
    {
        const char* what;
        std::vector<int> englishIds;
        size_t total;
    };
    const std::vector<Case> cases = {
        {"gap in the middle", {0, 3}, 4},
        {"only a far id", {7}, 8},
        {"dense", {0, 1, 2}, 3},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DeleteAllSingletons();
        // Setting a text on an id that isn't held creates the line, without NewDialog(). With ids
        // 0 and 3 the count is 3 + 1 = 4, and entries 1 and 2 are written to fill the gap.
        for (int id : c.englishIds)
            Store()->SetDialogText("text " + std::to_string(id), id);
        nlohmann::json out;
        Store()->ToJson(out);
        EXPECT_EQ(out["TotalDialogs"], c.total);
        for (size_t i = 0; i < c.total; ++i)
            EXPECT_TRUE(out.contains(std::to_string(i))) << i;
        EXPECT_FALSE(out.contains(std::to_string(c.total)));
        for (int id : c.englishIds)
            EXPECT_EQ(out[std::to_string(id)]["English"]["mDialog"], "text " + std::to_string(id));
        if (!c.englishIds.empty())
            EXPECT_EQ(Store()->NewDialog(), static_cast<uint32_t>(c.total)) << "never over a held line";
    }
}

// A store that lacks a count keeps its lines: they are read, the session's lines join them and the
// whole store is written at shutdown; one line at start says so.
TEST_F(DialogSystemTest, StoreWithoutACountIsReadAndWrittenWhole)
{
    // mID is 0 whatever the entry's id, so a written entry that equals the one read also shows
    // that mID was not renumbered.
    auto entry = [](const std::string& text) {
        json line;
        for (const char* language : {"English", "Spanish", "Basque"})
            line[language] = {{"mDialog", text}, {"mDialogGamepad", text + " (pad)"}, {"mID", 0}, {"mSpeed", 12}};
        return line;
    };
    struct Case
    {
        const char* what;
        json file;
        const char* missing;
        std::vector<int> ids; // read from the file
        uint32_t nextId;
    };
    // A saved next id is followed, so 5 stays 5 though the lines end at 1. Where neither key is
    // there, the next id is one past the highest line: 0 and 3 give 4. The key "note" is no id, so
    // it is neither read nor written back.
    const std::vector<Case> cases = {
        {"no next id", {{"TotalDialogs", 2}, {"0", entry("zero")}, {"1", entry("one")}}, "mLastDialogID", {0, 1}, 2},
        {"no count", {{"mLastDialogID", 5}, {"0", entry("zero")}, {"1", entry("one")}}, "TotalDialogs", {0, 1}, 5},
        {"neither", {{"0", entry("zero")}, {"3", entry("three")}, {"note", "kept out"}}, "mLastDialogID", {0, 3}, 4},
        {"only a count", {{"TotalDialogs", 0}}, "mLastDialogID", {}, 0},
        {"only a next id", {{"mLastDialogID", 3}}, "TotalDialogs", {}, 3},
        {"empty object", json::object(), "mLastDialogID", {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DeleteAllSingletons();
        mDir.Write(kFile, c.file.dump());
        EXPECT_TRUE(Store()->LoadFile());
        const std::string said = std::string("has no \"") + c.missing + "\"";
        size_t lines = 0;
        for (const std::string& line : Console::Instance()->Lines())
            lines += line.find("Dialogues") != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1u);
        bool named = false;
        for (const std::string& line : Console::Instance()->Lines())
            named = named || line.find(said) != std::string::npos;
        EXPECT_TRUE(named) << said;
        EXPECT_EQ(Store()->mNextId, c.nextId);
        // The row is const, and operator[] on a const JSON object needs the key to exist, so ids
        // may list only entries in the row's file.
        for (int id : c.ids)
            EXPECT_EQ(Store()->GetDialog(1, id).mDialogGamepad, c.file[std::to_string(id)]["Spanish"]["mDialogGamepad"]);

        // The session adds a line and edits one read from the file.
        const uint32_t added = Store()->NewDialog();
        EXPECT_EQ(added, c.nextId);
        if (!c.ids.empty())
            Store()->SetDialogText("edited", c.ids.front());
        ASSERT_TRUE(Store()->SaveFile());

        json written;
        ASSERT_TRUE(JsonFile::Read(std::string("./") + kFile, written));
        EXPECT_EQ(written["mLastDialogID"], added + 1);
        EXPECT_EQ(written["TotalDialogs"], added + 1);
        EXPECT_EQ(written[std::to_string(added)]["Basque"]["mDialog"], "PlaceHolder");
        for (int id : c.ids)
        {
            const json& was = c.file[std::to_string(id)];
            EXPECT_EQ(written[std::to_string(id)]["Spanish"], was["Spanish"]) << id;
            EXPECT_EQ(written[std::to_string(id)]["English"]["mDialog"], id == c.ids.front() ? "edited" : was["English"]["mDialog"]);
        }
        EXPECT_FALSE(written.contains("note"));

        // What was written reads back whole, without a word.
        DeleteAllSingletons();
        Store()->LoadFile();
        // Deleting the singletons emptied the console too, so a line here could only come from
        // this load. Both keys are now in the file, which leaves nothing to report.
        EXPECT_TRUE(Console::Instance()->Lines().empty());
        EXPECT_EQ(Store()->mNextId, added + 1);
    }
}
} // namespace
