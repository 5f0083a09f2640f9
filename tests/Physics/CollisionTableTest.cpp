/*
 * Checks the collision table singleton: named groups whose ids are single bits, and policies
 * stored under the OR of two ids, so one entry serves a pair in both orders. The tests write the
 * two text files into a temporary folder, load them, change groups through CreateGroup and
 * DeleteGroup, then compare the maps, the next free id, the saved bytes or the last console line.
 * Because the table outlives each test, the fixture empties it before and after. Load merges into
 * what is held, so a test that loads twice resets in between when it wants a fresh result.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/CollisionGroupUpdated.h"
#include "Core/EventDispatcher.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Physics/Collider.h"
#include "Physics/CollisionTable.h"
#include "Platform/FileSystem.h"
#include "Support/TempDataDir.h"

namespace
{
using Groups = std::map<int32_t, std::string>;
using Policies = std::map<int32_t, int32_t>;

constexpr const char* kGroupsFile = "data/CollisionGroups.txt";
constexpr const char* kTableFile = "data/CollisionTable.txt";

// The table singleton emptied around every test, in a temporary data folder.
class CollisionTableTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // Also called in the middle of tests: it empties the singleton but leaves the files in mDir,
    // so a following Load reads them back.
    static void Reset()
    {
        CollisionTable* table = CollisionTable::Instance();
        table->mGroupNames.clear();
        table->mPolicies.clear();
        // The first id is bit 0; CreateGroup doubles this value for each new group.
        table->mNextGroupId = 1;
        // Forget what an earlier test could not read.
        TempDataDir empty;
        // With both files missing this Load adds nothing and leaves the next id at 1. It matters
        // after a test with an unreadable file, since Save would otherwise go on skipping that
        // file in later tests. The scoped folder is gone when Reset returns, so mDir is in use
        // again.
        table->Load();
    }

    static std::string LastConsoleLine()
    {
        // An empty console gives an empty string, as back() on an empty vector is undefined; a
        // search for text in it then simply fails the expectation.
        const std::vector<std::string> lines = Console::Instance()->Lines();
        return lines.empty() ? std::string() : lines.back();
    }

    CollisionTable* mTable = CollisionTable::Instance();
    // GoogleTest builds a new fixture for each test, so no files carry over. The folder exists
    // before SetUp and until after TearDown.
    TempDataDir mDir;
};

TEST_F(CollisionTableTest, ThePartsExampleRoundTripsByteForByte)
{
    const std::string groups = "1 Default_type\n2 Player\n";
    const std::string table = "1 3\n2 1\n3 3\n";
    mDir.Write(kGroupsFile, groups);
    mDir.Write(kTableFile, table);
    mTable->Load();
    EXPECT_EQ(mTable->mGroupNames, (Groups{{1, "Default_type"}, {2, "Player"}}));
    // Key 3 is 1 | 2, the pair of Default_type and Player; keys 1 and 2 are each group with
    // itself.
    EXPECT_EQ(mTable->mPolicies, (Policies{{1, 3}, {2, 1}, {3, 3}}));
    EXPECT_EQ(mTable->mNextGroupId, 4u);
    EXPECT_EQ(mTable->GetPolicy(2, 2), 1);
    EXPECT_EQ(mTable->GetPolicy(1, 2), mTable->GetPolicy(2, 1));

    // Blank both files first, so the comparison below can pass only if Save really wrote them.
    mDir.Write(kGroupsFile, "");
    mDir.Write(kTableFile, "");
    mTable->Save();
    EXPECT_EQ(mDir.Read(kGroupsFile), groups);
    EXPECT_EQ(mDir.Read(kTableFile), table);
}

struct ReadCase
{
    const char* what;
    std::string groupsFile;
    Groups groups;
    // Twice the id read last: 8 gives 16. Id 0 gives 1, and the sign bit doubled in 32 bits wraps
    // to 0, which means no id is left.
    uint32_t nextId;
};

// Each space ends a number, so in "5 My Group" the 5 is replaced by "My", which reads as 0, and
// only "Group" is the name. The byte 255 literal is split in two because "\xff4" would be taken as
// one longer hex escape.
TEST_F(CollisionTableTest, ReadingTheGroupsFile)
{
    const std::vector<ReadCase> cases = {
        {"CR LF line ends: no CR reaches a name", "1 Default_type\r\n2 Player\r\n",
         {{1, "Default_type"}, {2, "Player"}}, 4},
        {"the last id 8 ends with a line end", "1 A\n2 B\n4 C\n8 D\n", {{1, "A"}, {2, "B"}, {4, "C"}, {8, "D"}}, 16},
        {"a last line without a line end is dropped but sets the next id", "1 A\n2 B\n4 C", {{1, "A"}, {2, "B"}}, 8},
        {"an empty file", "", {}, 1},
        {"\"5 My Group\" is group 0 named Group", "5 My Group\n", {{0, "Group"}}, 1},
        {"a line without a space renames the previous line's group", "1 A\n2 B\nC\n", {{1, "A"}, {2, "C"}}, 4},
        {"byte 255 stops the reading", "1 A\n2 B\n\xff" "4 C\n", {{1, "A"}, {2, "B"}}, 4},
        {"text that is no number reads as 0", "x Name\n", {{0, "Name"}}, 1},
        {"a number beyond 32 bits reads as 0", "99999999999 Big\n", {{0, "Big"}}, 1},
        {"the 32nd id leaves no room", "1 A\n-2147483648 Last\n", {{1, "A"}, {INT32_MIN, "Last"}}, 0},
    };
    for (const ReadCase& c : cases)
    {
        // Without this, groups of the previous case would still be held, as Load adds to the map.
        Reset();
        mDir.Write(kGroupsFile, c.groupsFile);
        mTable->Load();
        EXPECT_EQ(mTable->mGroupNames, c.groups) << c.what;
        EXPECT_EQ(mTable->mNextGroupId, c.nextId) << c.what;
    }
}

TEST_F(CollisionTableTest, OddIdsAreKeptAndNamedInOneLine)
{
    // 6 has two bits set and 2 occurs twice; both are kept, the later name winning, and both are
    // reported.
    mDir.Write(kGroupsFile, "1 A\n6 Six\n2 B\n2 Again\n");
    mTable->Load();
    EXPECT_EQ(mTable->mGroupNames, (Groups{{1, "A"}, {2, "Again"}, {6, "Six"}}));
    const std::string line = LastConsoleLine();
    EXPECT_NE(line.find("CollisionGroups.txt"), std::string::npos) << line;
    // The comma shows that 6 is followed by another id in the same line.
    EXPECT_NE(line.find(" 6,"), std::string::npos) << line;
    EXPECT_NE(line.find(" 2"), std::string::npos) << line;
}

TEST_F(CollisionTableTest, MissingFilesAndLoadAddsToWhatIsHeld)
{
    const std::vector<std::string> linesBefore = Console::Instance()->Lines();
    mTable->Load();
    EXPECT_EQ(Console::Instance()->Lines(), linesBefore) << "missing files are no news";
    EXPECT_TRUE(mTable->mGroupNames.empty());
    EXPECT_TRUE(mTable->mPolicies.empty());
    EXPECT_EQ(mTable->mNextGroupId, 1u);

    mTable->mGroupNames = {{16, "Kept"}};
    mTable->mPolicies = {{16, 2}};
    mDir.Write(kGroupsFile, "1 A\n");
    // Key 16 is held already and takes the file's value; 17 is 16 | 1, the pair of the held group
    // and the loaded one.
    mDir.Write(kTableFile, "1 3\n16 1\n17 2\n");
    mTable->Load();
    EXPECT_EQ(mTable->mGroupNames, (Groups{{1, "A"}, {16, "Kept"}}));
    EXPECT_EQ(mTable->mPolicies, (Policies{{1, 3}, {16, 1}, {17, 2}}));
    // The next id follows the file's last id, 1, and not the larger id 16 that was held.
    EXPECT_EQ(mTable->mNextGroupId, 2u);
}

TEST_F(CollisionTableTest, AFileThatCouldNotBeReadIsNotWrittenOver)
{
    // A folder where the groups file should be: it exists, but it holds no bytes to read.
    ASSERT_TRUE(FileSystem::CreateDirectories("./data/CollisionGroups.txt"));
    mDir.Write("data/CollisionGroups.txt/keep", "x");
    mDir.Write(kTableFile, "1 3\n");
    mTable->Load();
    mTable->CreateGroup("Default_type");
    mTable->Save();
    EXPECT_TRUE(FileSystem::IsDirectory("./data/CollisionGroups.txt"));
    EXPECT_EQ(mDir.Read("data/CollisionGroups.txt/keep"), "x");
    EXPECT_EQ(mDir.Read(kTableFile), "1 3\n") << "the other file is still written";
}

TEST_F(CollisionTableTest, CreateGroup)
{
    mTable->CreateGroup("Default_type");
    mTable->CreateGroup("Player");
    // Changed by hand so that a second "Player" would show if it put the policy back to 3.
    mTable->mPolicies[2] = CollisionPolicy::Ignore;
    mTable->CreateGroup("Player"); // exists: nothing changes
    EXPECT_EQ(mTable->mPolicies, (Policies{{1, 3}, {2, 1}, {3, 3}}));
    mTable->CreateGroup("Wall");
    EXPECT_EQ(mTable->mGroupNames, (Groups{{1, "Default_type"}, {2, "Player"}, {4, "Wall"}}));
    // Wall gets id 4 and adds three entries: 4 with itself, 4 | 1 = 5 and 4 | 2 = 6, all starting
    // as Resolve.
    EXPECT_EQ(mTable->mPolicies, (Policies{{1, 3}, {2, 1}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}));
    EXPECT_EQ(mTable->mNextGroupId, 8u);
    EXPECT_EQ(mTable->FindGroupId("Wall"), 4);
    // Names match whole and by case; -1 means not found.
    EXPECT_EQ(mTable->FindGroupId("wall"), -1);
    EXPECT_EQ(mTable->FindGroupId("Wal"), -1);

    // Names the files could not hold.
    for (const std::string& refused : {std::string(), std::string("My Group"), std::string("A\rB"),
                                      std::string("A\nB"), std::string("A\xff")})
    {
        mTable->CreateGroup(refused);
        EXPECT_EQ(mTable->mGroupNames.size(), 3u) << refused;
        EXPECT_NE(LastConsoleLine().find("refused"), std::string::npos) << refused;
    }
    // A refused name uses up no id.
    EXPECT_EQ(mTable->mNextGroupId, 8u);
}

TEST_F(CollisionTableTest, ThirtyTwoGroupsAndARefusedThirtyThird)
{
    for (int i = 0; i < 32; ++i)
        mTable->CreateGroup("G" + std::to_string(i));
    ASSERT_EQ(mTable->mGroupNames.size(), 32u);
    EXPECT_EQ(mTable->FindGroupId("G31"), INT32_MIN) << "the sign bit";
    EXPECT_EQ(mTable->FindGroupId("G30"), 1 << 30);
    EXPECT_EQ(mTable->GetPolicy(INT32_MIN, 1 << 30), CollisionPolicy::Resolve);
    // 32 groups with themselves plus 32 * 31 / 2 = 496 mixed pairs make 528 distinct keys.
    EXPECT_EQ(mTable->mPolicies.size(), 32u * 33u / 2u);
    EXPECT_EQ(mTable->mNextGroupId, 0u);

    const Policies before = mTable->mPolicies;
    mTable->CreateGroup("G32");
    EXPECT_EQ(mTable->mGroupNames.size(), 32u);
    EXPECT_EQ(mTable->mPolicies, before);
    EXPECT_NE(LastConsoleLine().find("refused"), std::string::npos);

    // Written and read back (the sign bit's line comes first), the table stays full.
    mTable->Save();
    // The map sorts signed ids, so the file ends with 1 << 30 although the sign bit is taken too.
    // The refusal below must therefore hold even when the last line read is not the highest bit.
    Reset();
    mTable->Load();
    EXPECT_EQ(mTable->mGroupNames.size(), 32u);
    EXPECT_EQ(mTable->mPolicies, before);
    const Groups names = mTable->mGroupNames;
    mTable->CreateGroup("G32");
    EXPECT_EQ(mTable->mGroupNames, names);
    EXPECT_EQ(mTable->mPolicies, before);
    EXPECT_NE(LastConsoleLine().find("refused"), std::string::npos);
}

TEST_F(CollisionTableTest, GetPolicyOfAMissingPairIsResolveAndInsertsNothing)
{
    mTable->mPolicies = {{1, 1}};
    EXPECT_EQ(mTable->GetPolicy(1, 1), 1);
    EXPECT_EQ(mTable->GetPolicy(2, 4), CollisionPolicy::Resolve);
    // -1 is what FindGroupId gives for an unknown name; -1 | 1 is still -1, a key that is not
    // held.
    EXPECT_EQ(mTable->GetPolicy(-1, 1), CollisionPolicy::Resolve);
    // Looking up with operator[] would have added the missing keys.
    EXPECT_EQ(mTable->mPolicies.size(), 1u);
}

// Colliders of the deleted group move to the smallest id; every other collider keeps its number
// and with it its group's name and policies.
TEST_F(CollisionTableTest, DeleteGroup)
{
    for (const char* groupName : {"Default_type", "Player", "Wall", "Enemy"})
        mTable->CreateGroup(groupName);
    mTable->mPolicies[8] = CollisionPolicy::Ignore;  // Enemy with Enemy
    mTable->mPolicies[12] = CollisionPolicy::DetectButNotResolve; // Wall with Enemy
    // These colliders belong to no GameObject, yet DeleteGroup must reach them; the test owns and
    // frees them.
    std::vector<std::unique_ptr<Collider>> colliders;
    for (int32_t group : {1, 2, 4, 8})
    {
        colliders.emplace_back(Factory::Instance()->Create<Collider>());
        colliders.back()->TypeOfObject = group;
    }

    mTable->DeleteGroup("Player");
    EXPECT_EQ(mTable->mGroupNames, (Groups{{1, "Default_type"}, {4, "Wall"}, {8, "Enemy"}}));
    // Keys containing bit 2 are gone: 2, 3, 6 and 10. The other six keep their values, including
    // the two changed above.
    EXPECT_EQ(mTable->mPolicies, (Policies{{1, 3}, {4, 3}, {5, 3}, {8, 1}, {9, 3}, {12, 2}}));
    EXPECT_EQ(mTable->mNextGroupId, 16u) << "the bit stays unused";
    std::vector<int32_t> groups;
    for (const auto& collider : colliders)
        groups.push_back(collider->TypeOfObject);
    EXPECT_EQ(groups, (std::vector<int32_t>{1, 1, 4, 8}));

    // Default_type cannot be deleted and Nobody does not exist, so both calls leave the groups
    // alone.
    mTable->DeleteGroup("Default_type");
    mTable->DeleteGroup("Nobody");
    EXPECT_EQ(mTable->mGroupNames.size(), 3u);

    // The smallest remaining id takes the deleted group's colliders.
    colliders[0]->TypeOfObject = 4;
    // Erased directly because DeleteGroup keeps Default_type. With 4 and 8 left, deleting Wall
    // makes 8 the smallest id.
    mTable->mGroupNames.erase(1);
    mTable->DeleteGroup("Wall");
    EXPECT_EQ(colliders[0]->TypeOfObject, 8);
    EXPECT_EQ(colliders[3]->TypeOfObject, 8);
}

// Deleting "Default_type" sends nothing; an unknown name sends id 0.
TEST_F(CollisionTableTest, DeleteGroupEvents)
{
    struct Recorder : Listener
    {
        // The cast relies on this listener being subscribed to CollisionGroupUpdated alone.
        void OnEvent(Event* event) override { ids.push_back(static_cast<CollisionGroupUpdated*>(event)->mGroupId); }
        std::vector<int32_t> ids;
    } recorder;
    EventDispatcher::Instance()->Subscribe(&recorder, CollisionGroupUpdated());
    mTable->CreateGroup("Default_type");
    mTable->CreateGroup("Player");
    mTable->DeleteGroup("Default_type");
    mTable->DeleteGroup("Unknown");
    mTable->DeleteGroup("Player");
    // The dispatcher outlives this local recorder, so it must let go of it before the test
    // returns.
    EventDispatcher::Instance()->Unsubscribe(&recorder, CollisionGroupUpdated());
    EXPECT_EQ(recorder.ids, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(mTable->mGroupNames, (Groups{{1, "Default_type"}}));
}

// What ships in data/ reads and writes back unchanged, and holds the groups gameplay asks for.
TEST_F(CollisionTableTest, TheShippedTablesRoundTrip)
{
    std::string groups, table;
    // The shipped files are copied into mDir, so the Save below writes to the copies and not to
    // the source tree.
    ASSERT_TRUE(FileSystem::ReadFile(std::string(VORLUNE_SOURCE_DIR) + "/data/CollisionGroups.txt", groups));
    ASSERT_TRUE(FileSystem::ReadFile(std::string(VORLUNE_SOURCE_DIR) + "/data/CollisionTable.txt", table));
    mDir.Write(kGroupsFile, groups);
    mDir.Write(kTableFile, table);
    mTable->Load();
    EXPECT_EQ(mTable->FindGroupId("Default_type"), 1);
    // Above 1 rules out both -1 for a missing name and the id of Default_type.
    for (const char* name : {"Player", "PlayerGroundSlam", "Platform", "PlatformGhost", "Wall", "Enemy"})
        EXPECT_GT(mTable->FindGroupId(name), 1) << name;
    // Every pair of groups has its policy.
    for (const auto& [a, nameA] : mTable->mGroupNames)
        for (const auto& [b, nameB] : mTable->mGroupNames)
            EXPECT_EQ(mTable->mPolicies.count(a | b), 1u) << nameA << " " << nameB;
    // The two platform groups must differ for the player: one is passed through without a contact,
    // the other pushes back.
    EXPECT_EQ(mTable->GetPolicy(mTable->FindGroupId("Player"), mTable->FindGroupId("PlatformGhost")),
              CollisionPolicy::Ignore);
    EXPECT_EQ(mTable->GetPolicy(mTable->FindGroupId("Player"), mTable->FindGroupId("Platform")),
              CollisionPolicy::Resolve);
    mTable->Save();
    EXPECT_EQ(mDir.Read(kGroupsFile), groups);
    EXPECT_EQ(mDir.Read(kTableFile), table);
}
} // namespace
