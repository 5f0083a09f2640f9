/*
 * Tests a single space without loading level files: reading and writing JSON, the partition grid,
 * lookups by name, id, tag and component type, and the lifetime of objects and components. Adding
 * an object or component enters it in the lookups at once, while DestroyObject and RemoveComponent
 * only queue the deletion until the next Update. Many tests therefore check the state before and
 * after that call. Where a test needs a second space, it makes one with MakeSpace, to compare two
 * spaces or to show that one leaves the other's objects alone.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Engine/Console.h"
#include "Engine/TransformComponent.h"
#include "Physics/Collider.h"
#include "Physics/CollisionTable.h"
#include "Space/PartitionCell.h"
#include "Space/SpaceTestSupport.h"

namespace
{
// Counts its deletions and records the order of Initialize calls.
struct Probe : IComp
{
    // The given name doubles as the key for GetComponentsByType and for the start order, so tests
    // choose it to steer both. Log and counter are optional.
    explicit Probe(const char* probeName, std::vector<std::string>* log = nullptr, int* deleted = nullptr)
        : IComp(probeName), mLog(log), mDeleted(deleted)
    {
    }
    // Counts through the caller's variable, because the probe itself is gone when the test looks.
    ~Probe() override
    {
        if (mDeleted)
            ++*mDeleted;
    }
    void Initialize() override
    {
        if (mLog)
            mLog->push_back(name);
    }
    std::vector<std::string>* mLog;
    // Not owned, and written from the destructor. The fixture's space outlives the locals of a
    // test body, so a probe with a local counter must be deleted before the body ends.
    int* mDeleted;
};

class SpaceTest : public ::testing::Test
{
protected:
    // Declared before mSpace, so it is constructed first and destroyed after the space.
    SettingsGuard mSettings;
    SpacePtr mSpace = MakeSpace();
};

TEST_F(SpaceTest, EmptyJsonGivesTheDefaults)
{
    mSpace->FromJson(nlohmann::json::object());
    EXPECT_EQ(mSpace->Order, 0);
    EXPECT_FALSE(mSpace->mSpacePartitioningEnabled);
    EXPECT_FALSE(mSpace->mCustomGridSize);
    EXPECT_EQ(mSpace->mGridX, 1500);
    EXPECT_EQ(mSpace->mGridY, 840);
    // The grid exists right after reading, even though partitioning is off, and takes the default
    // size.
    ASSERT_NE(mSpace->GetGridRoot(), nullptr);
    EXPECT_EQ(mSpace->GetGridRoot()->mMax, glm::ivec2(1500, 840));
    EXPECT_TRUE(mSpace->GetObjects().empty());

    nlohmann::json j;
    mSpace->ToJson(j);
    // A space without objects leaves the key out altogether, unlike one whose roots are all
    // unserializable, which writes null.
    EXPECT_FALSE(j.contains("objects"));
    for (const char* key : {"Order", "mSpacePartitioningEnabled", "mCustomGridSize", "mGridX", "mGridY", "name",
                            "enabled", "mUID"})
        EXPECT_TRUE(j.contains(key)) << key;
}

TEST_F(SpaceTest, RoundTripKeepsObjectsChildrenTagsAndValues)
{
    // Of the four entries in "objects", the one without a name and the bare 42 are skipped.
    // Player, its child Sword and Rock remain: three objects, two of them roots.
    const nlohmann::json source = {
        {"name", "Main"},
        {"enabled", true},
        {"mUID", 7},
        {"Order", 3},
        {"mSpacePartitioningEnabled", true},
        {"mCustomGridSize", true},
        {"mGridX", 800},
        {"mGridY", 400},
        {"objects",
         {{{"name", "Player"},
           {"mUID", 10},
           {"_type", "Enemy"},
           {"tags", {"hero"}},
           {"components", {{{"_type", "TransformComponent"}, {"name", "TransformComponent"}}}},
           {"children", {{{"name", "Sword"}, {"mUID", 11}}}}},
          {{"mUID", 12}},
          42,
          {{"name", "Rock"}, {"mUID", 13}}}},
    };
    mSpace->FromJson(source);
    EXPECT_EQ(mSpace->Order, 3);
    EXPECT_EQ(mSpace->mGridX, 800);
    ASSERT_EQ(mSpace->GetObjects().size(), 3u); // Player, its child, Rock
    ASSERT_EQ(mSpace->GetRootObjects().size(), 2u);
    GameObject* player = mSpace->FindObjectByName("Player");
    ASSERT_NE(player, nullptr);
    // The "_type" in the file says Enemy, but it does not choose the class of the object.
    EXPECT_EQ(player->GetType()->name, "GameObject");
    EXPECT_EQ(mSpace->GetComponentsByType("TransformComponent").size(), 1u);
    ASSERT_NE(mSpace->FindObjectsByTag("hero"), nullptr);
    EXPECT_EQ(mSpace->FindObjectsByTag("hero")->front(), player);
    EXPECT_EQ(player->GetSpace(), mSpace.get());

    nlohmann::json written;
    mSpace->ToJson(written);
    ASSERT_TRUE(written["objects"].is_array());
    ASSERT_EQ(written["objects"].size(), 2u);
    EXPECT_EQ(written["objects"][0]["_type"], "GameObject");
    EXPECT_EQ(written["objects"][0]["children"][0]["name"], "Sword");

    // The second pass starts from the written JSON, not from the source, because the source holds
    // entries that are dropped on reading. From then on, writing and reading must change nothing.
    SpacePtr again = MakeSpace();
    again->FromJson(written);
    nlohmann::json rewritten;
    again->ToJson(rewritten);
    EXPECT_EQ(rewritten, written);
}

TEST_F(SpaceTest, OnlyUnserializableRootsWriteNullAndReadBackEmpty)
{
    // The object is alive in the space but left out of the file, so there is a root and yet
    // nothing to write.
    mSpace->CreateObject("Temp")->mSerializable = false;
    nlohmann::json j;
    mSpace->ToJson(j);
    ASSERT_TRUE(j.contains("objects"));
    EXPECT_TRUE(j["objects"].is_null());

    SpacePtr again = MakeSpace();
    again->FromJson(j);
    EXPECT_TRUE(again->GetObjects().empty());
}

// The two sizes are accepted or refused as a pair: 0 by 500 gives 1500 by 840, although 500 alone
// would do. A very large width such as 1 << 30 is refused too, while 600 by 300 is kept.
TEST_F(SpaceTest, GridSizeBelowOneFromAFileIsRefused)
{
    struct Case
    {
        int x, y;
        int expectX, expectY;
    };
    const std::vector<Case> cases = {
        {0, 500, 1500, 840}, {-3, -3, 1500, 840}, {600, 0, 1500, 840}, {600, 300, 600, 300}, {1 << 30, 10, 1500, 840}};
    for (const Case& c : cases)
    {
        SpacePtr space = MakeSpace();
        const size_t logBefore = Console::Instance()->LogText().size();
        space->FromJson({{"mGridX", c.x}, {"mGridY", c.y}, {"mCustomGridSize", true}});
        EXPECT_EQ(space->mGridX, c.expectX) << c.x << "," << c.y;
        EXPECT_EQ(space->mGridY, c.expectY) << c.x << "," << c.y;
        // Comparing the width is enough, since no refused row asks for the default width of 1500.
        // In the row 600 by 0, for example, 1500 differs from 600.
        const bool refused = c.expectX != c.x;
        // The log has to grow on a refusal and stay as it was otherwise.
        EXPECT_EQ(Console::Instance()->LogText().size() > logBefore, refused) << c.x << "," << c.y;
        if (refused)
        {
            EXPECT_NE(Console::Instance()->Lines().back().find("refused"), std::string::npos);
        }
        // The start of play then builds a usable grid.
        space->InitializeComponents();
        ASSERT_NE(space->GetGridRoot(), nullptr);
        EXPECT_EQ(space->GetGridRoot()->mWidth, c.expectX);
    }
}

TEST_F(SpaceTest, DestroyedObjectStaysFoundUntilTheNextUpdate)
{
    int deleted = 0;
    GameObject* doomed = mSpace->CreateObject("Doomed");
    // The space deletes the component together with its object, which the counter shows.
    doomed->AddComponent(new Probe("Probe", nullptr, &deleted));
    doomed->AddTag("enemy");
    mSpace->DestroyObject(doomed);
    mSpace->DestroyObject(doomed); // a second request is ignored
    EXPECT_TRUE(doomed->IsDeleted());
    // Destroying only marks and queues the object, so pointers and lookups stay valid for the rest
    // of the frame.
    EXPECT_EQ(mSpace->FindObjectByName("Doomed"), doomed);

    mSpace->Update();
    EXPECT_EQ(mSpace->FindObjectByName("Doomed"), nullptr);
    EXPECT_TRUE(mSpace->GetObjects().empty());
    EXPECT_TRUE(mSpace->GetRootObjects().empty());
    // Exactly one deletion, although the object was queued by two calls.
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(mSpace->GetComponentsByType("Probe").empty());
    // The tag keeps its entry with an empty list. Null is the answer just for a tag the space has
    // not seen.
    ASSERT_NE(mSpace->FindObjectsByTag("enemy"), nullptr);
    EXPECT_TRUE(mSpace->FindObjectsByTag("enemy")->empty());
    mSpace->Update(); // nothing left queued
}

TEST_F(SpaceTest, ObjectOfAnotherSpaceIsNeitherDestroyedNorRemovedHere)
{
    SpacePtr other = MakeSpace();
    GameObject* stranger = other->CreateObject("Stranger");
    // Puts the stranger into grid cells, so that a wrongly accepted removal would show as an empty
    // cell list.
    other->InsertIntoGrid(stranger);
    mSpace->DestroyObject(stranger);
    mSpace->RemoveObject(stranger);
    mSpace->Update();
    EXPECT_FALSE(stranger->mPartitionCells.empty());
    EXPECT_EQ(other->FindObjectByName("Stranger"), stranger);
    EXPECT_FALSE(stranger->IsDeleted());
}

// Destroying a parent hands its child to the grandparent, or makes it a root if there is none, and
// the child keeps its world position and scale.
TEST_F(SpaceTest, ChildrenOfADestroyedObjectSurvive)
{
    struct Case
    {
        const char* label;
        bool withGrandparent;
        bool alsoDestroyParentFirst;
    };
    for (const Case& c : std::vector<Case>{{"root", false, false}, {"nested", true, false}, {"both", true, true}})
    {
        SpacePtr space = MakeSpace();
        GameObject* grand = c.withGrandparent ? MakeObjectAt(*space, "Grand", {100, 0, 0}) : nullptr;
        GameObject* parent = MakeObjectAt(*space, "Parent", {10, 20, 0}, {2, 2});
        // Position and scale are world values before the child is attached: 15 and 4 here, under a
        // parent at 10 with scale 2. The same 15 and 4 are expected after the parent is gone.
        GameObject* child = MakeObjectAt(*space, "Child", {15, 25, 0}, {4, 4});
        if (grand)
        {
            grand->AddChild(parent);
            // An attached object must not be listed as a root as well, or the root counts below
            // would be wrong.
            EraseRoot(*space, parent);
        }
        parent->AddChild(child);
        EraseRoot(*space, child);
        // Queues the grandparent ahead of the parent, so both go in one Update and the child must
        // not end up attached to either of them.
        if (c.alsoDestroyParentFirst)
            space->DestroyObject(grand);
        space->DestroyObject(parent);
        space->Update();

        ASSERT_EQ(space->FindObjectByName("Parent"), nullptr) << c.label;
        ASSERT_EQ(space->FindObjectByName("Child"), child) << c.label;
        auto* transform = child->GetComponent<TransformComponent>();
        EXPECT_FLOAT_EQ(transform->GetWorldPosition().x, 15.0f) << c.label;
        EXPECT_FLOAT_EQ(transform->GetWorldScale().x, 4.0f) << c.label;
        const auto& roots = space->GetRootObjects();
        if (grand && !c.alsoDestroyParentFirst)
        {
            EXPECT_EQ(child->GetParent(), grand) << c.label;
            EXPECT_EQ(std::count(roots.begin(), roots.end(), child), 0) << c.label;
        }
        else
        {
            EXPECT_EQ(child->GetParent(), nullptr) << c.label;
            // The transform holds its own parent link next to the object's, and both must be
            // cleared or one would point to a deleted parent.
            EXPECT_EQ(transform->GetParent(), nullptr) << c.label;
            // Exactly once: a missing entry would lose the child from the roots, a second one
            // would list it twice.
            EXPECT_EQ(std::count(roots.begin(), roots.end(), child), 1) << c.label;
        }
    }
}

TEST_F(SpaceTest, PendingReferencesResolveToTheFirstMatch)
{
    GameObject* first = mSpace->CreateObject("Door");
    GameObject* second = mSpace->CreateObject("Door");
    // Both doors now share id and name, so only the order in the space can decide between them.
    second->mUID = first->mUID;
    GameObject* byUid = nullptr;
    // Starts out non-null to show that a failed lookup writes null instead of leaving the old
    // pointer.
    GameObject* missing = first;
    // The address of the pointer is stored and written later, so the variable must stay alive
    // until the references are resolved.
    mSpace->AddPendingReference(&byUid, first->mUID, "Door");
    // The id matches a door but the name does not, and both have to match.
    mSpace->AddPendingReference(&missing, first->mUID, "Window");
    mSpace->ResolvePendingReferences();
    EXPECT_EQ(byUid, first);
    EXPECT_EQ(missing, nullptr);

    // Records are forgotten once resolved.
    byUid = second;
    mSpace->ResolvePendingReferences();
    EXPECT_EQ(byUid, second);
}

TEST_F(SpaceTest, NullReferenceSlotIsReportedAndNotRecorded)
{
    // Static, because a lambda without captures can still reach it.
    static std::string sExpression;
    AssertionHandler saved = GetAssertionHandler();
    GetAssertionHandler() = [](const char* expression, const char*, const char*, unsigned) {
        sExpression = expression;
        return 1;
    };
    mSpace->AddPendingReference(nullptr, 1, "X");
    // Put back before the checks, so later assertions go to the usual handler again.
    GetAssertionHandler() = saved;
    // Compares the text of the asserted expression, so renaming the parameter breaks this test.
    EXPECT_EQ(sExpression, "pObj != nullptr");
    mSpace->ResolvePendingReferences(); // would write through null if it had been kept
}

TEST_F(SpaceTest, TagsAndAdoption)
{
    EXPECT_EQ(mSpace->FindObjectsByTag("never"), nullptr);
    EXPECT_EQ(mSpace->FindObjectsByTag("never"), nullptr); // the lookup made no entry

    // Made outside a space. The tag and the component are added before adoption, so AddObject has
    // to enter both in the lookups itself.
    GameObject* loose = Factory::Instance()->Create<GameObject>();
    loose->AddTag("pickup");
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    loose->AddComponent(transform);
    ASSERT_EQ(mSpace->AddObject(loose), loose);
    EXPECT_EQ(loose->GetSpace(), mSpace.get());
    EXPECT_EQ(mSpace->GetComponentsByType("TransformComponent").size(), 1u);
    ASSERT_NE(mSpace->FindObjectsByTag("pickup"), nullptr);
    EXPECT_EQ(mSpace->FindObjectsByTag("pickup")->size(), 1u);
    EXPECT_FALSE(loose->mPartitionCells.empty()); // adopted objects join the grid

    // A second adoption answers null and must not enter the object or its component twice.
    EXPECT_EQ(mSpace->AddObject(loose), nullptr);
    EXPECT_EQ(mSpace->GetObjects().size(), 1u);
    EXPECT_EQ(mSpace->GetComponentsByType("TransformComponent").size(), 1u);

    // Takes the object out of the lists, lookups and grid at once, without waiting for Update, but
    // does not delete it. Ownership goes back to the caller, hence the delete below.
    mSpace->RemoveObject(loose);
    EXPECT_TRUE(mSpace->GetObjects().empty());
    EXPECT_TRUE(mSpace->GetComponentsByType("TransformComponent").empty());
    EXPECT_TRUE(mSpace->FindObjectsByTag("pickup")->empty());
    EXPECT_TRUE(loose->mPartitionCells.empty());
    delete loose;
}

TEST_F(SpaceTest, ComponentsInitialiseByNameAndDeleteOnlyWhenListed)
{
    std::vector<std::string> log;
    int deleted = 0;
    GameObject* a = mSpace->CreateObject("A");
    GameObject* b = mSpace->CreateObject("B");
    a->AddComponent(new Probe("Zeta", &log));
    b->AddComponent(new Probe("Alpha", &log));
    // Lives on the stack, so the object must not take ownership of it; deleting it would be an
    // error.
    Probe refused("Zeta", &log);
    EXPECT_EQ(a->AddComponent(&refused), nullptr); // same name on one object: never listed
    GameObject* c = mSpace->CreateObject("C");
    c->AddComponent(new Probe("Alpha", &log, &deleted));
    mSpace->InitializeComponents();
    // Added as Zeta, Alpha, Alpha across three objects, but started in name order.
    EXPECT_EQ(log, (std::vector<std::string>{"Alpha", "Alpha", "Zeta"}));

    // Shares its name with listed components, so the removal has to go by the pointer. Matching by
    // name could queue the wrong one, and deleting this stack object would be an error.
    Probe unlisted("Alpha", nullptr, &deleted);
    mSpace->RemoveComponent(&unlisted);
    mSpace->Update();
    EXPECT_EQ(deleted, 0);

    IComp* listed = c->GetComponentByName("Alpha");
    c->RemoveComponent(listed);
    EXPECT_EQ(deleted, 0); // deferred to the next update
    // Until the update runs, the component is still found by type, just like a destroyed object by
    // name.
    EXPECT_EQ(mSpace->GetComponentsByType("Alpha").size(), 1u);
    mSpace->Update();
    EXPECT_EQ(deleted, 1);
}

TEST_F(SpaceTest, LookupsAndEditorSearches)
{
    // The collision group search turns a collider's number into a name through this table: 4
    // becomes "Enemy", and 99 is not in it.
    CollisionTable::Instance()->mGroupNames = {{1, "Default_type"}, {4, "Enemy"}};
    GameObject* wall = mSpace->CreateObject("Wall");
    GameObject* foe = mSpace->CreateObject("Foe");
    GameObject* ghost = mSpace->CreateObject("Ghost");
    wall->AddComponent(Factory::Instance()->Create<Collider>());
    foe->AddComponent(Factory::Instance()->Create<Collider>());
    foe->GetComponent<Collider>()->TypeOfObject = 4;
    ghost->AddComponent(Factory::Instance()->Create<Collider>());
    ghost->GetComponent<Collider>()->TypeOfObject = 99; // no such group: the empty name
    foe->SetArchetypeName("Grunt");

    EXPECT_EQ(mSpace->FindObjectsByCollisionGroup("Enemy"), std::vector<GameObject*>{foe});
    // Only the ghost matches the empty name. The wall keeps the number its collider was created
    // with, which does have a name. A null name finds nothing.
    EXPECT_EQ(mSpace->FindObjectsByCollisionGroup(""), std::vector<GameObject*>{ghost});
    EXPECT_TRUE(mSpace->FindObjectsByCollisionGroup(nullptr).empty());
    EXPECT_EQ(mSpace->FindObjectsByArchetype("Grunt"), std::vector<GameObject*>{foe});
    EXPECT_TRUE(mSpace->FindObjectsByArchetype(nullptr).empty());

    std::vector<GameObject*> owners;
    // Fills the list in creation order and returns the number of owners.
    EXPECT_EQ(mSpace->GetComponentOwners("Collider", owners), 3u);
    EXPECT_EQ(owners, (std::vector<GameObject*>{wall, foe, ghost}));

    std::vector<GameObject*> same;
    // With a shared id the plain lookup returns the earlier wall, so reaching the other object
    // takes the name as well.
    foe->mUID = wall->mUID;
    mSpace->CollectObjectsWithId(wall->mUID, same);
    EXPECT_EQ(same.size(), 2u);
    EXPECT_EQ(mSpace->FindObjectByIdAndName(wall->mUID, "Foe"), foe);
    EXPECT_EQ(mSpace->FindObjectById(wall->mUID), wall);

    ghost->mUID = 500;
    // Component ids count towards the highest: 900 beats the object's 500. With kNoUID in its
    // place the component is ignored and 500 is left.
    ghost->GetComponent<Collider>()->mUID = 900;
    EXPECT_EQ(mSpace->GetHighestId(), 900u);
    ghost->GetComponent<Collider>()->mUID = IBase::kNoUID;
    EXPECT_EQ(mSpace->GetHighestId(), 500u);
    // The table is shared through its singleton, so these names must not stay for other tests.
    CollisionTable::Instance()->mGroupNames.clear();
}

TEST_F(SpaceTest, SpacesSortByOrder)
{
    SpacePtr back = MakeSpace(), front = MakeSpace();
    // GetOrder returns a reference, so assigning to it changes the value that the comparison
    // reads.
    back->GetOrder() = -2;
    front->Order = 5;
    EXPECT_TRUE(CompareSpaceOrder(back.get(), front.get()));
    EXPECT_FALSE(CompareSpaceOrder(front.get(), back.get()));
    // A space does not come before itself; std::sort needs such a strict comparison.
    EXPECT_FALSE(CompareSpaceOrder(front.get(), front.get()));
}

TEST_F(SpaceTest, EditorFrameRefreshesWorldTransformsParentsFirst)
{
    Settings::Instance()->mInEditor = true;
    GameObject* parent = MakeObjectAt(*mSpace, "Parent", {0, 0, 0}, {1, 1});
    GameObject* child = MakeObjectAt(*mSpace, "Child", {5, 0, 0}, {1, 1});
    parent->AddChild(child);
    EraseRoot(*mSpace, child);
    auto* parentTransform = parent->GetComponent<TransformComponent>();
    // Moving only the parent's local value: the editor refresh carries it to the child.
    parentTransform->mLocal.mPosition = {100.0f, 0.0f, 0.0f};
    mSpace->Update();
    EXPECT_FLOAT_EQ(parentTransform->GetWorldPosition().x, 100.0f);
    // The child sits 5 from its parent, so 100 + 5 = 105. Refreshed before its parent, it would
    // still use the old position and stay at 5.
    EXPECT_FLOAT_EQ(child->GetComponent<TransformComponent>()->GetWorldPosition().x, 105.0f);
}
} // namespace
