#include <algorithm>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Graphics/CameraComponent.h"
#include "Physics/CollisionPolicy.h"
#include "Physics/CollisionWorld.h"
#include "Space/PartitionCell.h"

namespace
{
using Log = std::vector<std::string>;

// The lines of the log that name both objects (in either order).
Log Between(const Log& log, const std::string& a, const std::string& b)
{
    Log out;
    for (const std::string& line : log)
        if ((line.rfind(a + ".", 0) == 0 && line.size() > b.size() && line.compare(line.size() - b.size(), b.size(), b) == 0) ||
            (line.rfind(b + ".", 0) == 0 && line.size() > a.size() && line.compare(line.size() - a.size(), a.size(), a) == 0))
            out.push_back(line);
    return out;
}

// Hears only the end of a touch.
class EndLog : public IComp
{
public:
    explicit EndLog(Log* log) : IComp("Ender"), mLog(log) {}
    void OnCollisionEnded(GameObject* other) override { mLog->push_back(mOwner->GetName() + ".Ender Ended " + other->GetName()); }

private:
    Log* mLog;
};
} // namespace

// Every component of both objects hears the touch start, persist and end, the first collider's
// object first.
TEST(CollisionSystemTest, StartedPersistedEndedOnEveryComponent)
{
    CollisionWorld world;
    GameObject* a = world.Add("A", AABB, {0, 0}, {10, 10}, 1.0f, 1);
    GameObject* b = world.Add("B", AABB, {8, 0}, {10, 10}, 1.0f, 2);
    a->AddComponent(new CallbackLog(&world.mLog, "Second"));
    CollisionWorld::SetPolicy(1, 2, CollisionPolicy::DetectButNotResolve);
    world.Start();

    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"A.Log Started B", "A.Second Started B", "B.Log Started A"}));
    ASSERT_EQ(CollisionSystem::Instance()->mCurrentContacts.size(), 1u);
    const CollisionContact& c = CollisionSystem::Instance()->mCurrentContacts[0];
    EXPECT_EQ(c.a, a);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.normal, glm::vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(c.depth, 2.0f);

    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"A.Log Persisted B", "A.Second Persisted B", "B.Log Persisted A"}));

    TransformOf(b)->SetWorldPosition({100, 0, 0});
    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"A.Log Ended B", "A.Second Ended B", "B.Log Ended A"}));
    world.Frame();
    EXPECT_TRUE(world.TakeLog().empty());
    EXPECT_TRUE(CollisionSystem::Instance()->mCurrentContacts.empty());
}

// Which pairs are reported and which are moved, by policy, ignore flag, space and enabled flags.
TEST(CollisionSystemTest, PoliciesFlagsAndSpaces)
{
    struct Row
    {
        std::string name;
        int32_t policy;
        bool ignoredFirst, ignoredSecond, otherSpace, disabledObject, disabledCollider;
        bool reported, moved;
    };
    const std::vector<Row> rows = {
        {"resolve", CollisionPolicy::Resolve, false, false, false, false, false, true, true},
        {"a stored policy other than 1 and 2 resolves", 7, false, false, false, false, false, true, true},
        {"detect but not resolve", CollisionPolicy::DetectButNotResolve, false, false, false, false, false, true, false},
        {"the first collider ignored", CollisionPolicy::Resolve, true, false, false, false, false, true, false},
        {"the second collider ignored", CollisionPolicy::Resolve, false, true, false, false, false, true, false},
        {"ignore", CollisionPolicy::Ignore, false, false, false, false, false, false, false},
        {"another space", CollisionPolicy::Resolve, false, false, true, false, false, false, false},
        {"a disabled object", CollisionPolicy::Resolve, false, false, false, true, false, false, false},
        {"a disabled collider", CollisionPolicy::Resolve, false, false, false, false, true, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        CollisionWorld world;
        Space* other = world.AddSpace("Other");
        GameObject* a = world.Add("A", AABB, {0, 0}, {10, 10}, 1.0f, 1);
        GameObject* b = world.Add("B", CIRCLE, {0, 9}, {5, 5}, 1.0f, 2, 0.0f, row.otherSpace ? other : nullptr);
        a->GetComponent<Collider>()->isignored = row.ignoredFirst;
        b->GetComponent<Collider>()->isignored = row.ignoredSecond;
        CollisionWorld::SetPolicy(1, 2, row.policy);
        BodyOf(a)->Velocity = {0, 5};
        world.Start();
        if (row.disabledObject)
            b->SetEnabled(false);
        if (row.disabledCollider)
            b->GetComponent<Collider>()->SetEnabled(false);
        BodyOf(a)->Velocity = {0, 0};
        const glm::vec3 beforeA = TransformOf(a)->GetWorldPosition(), beforeB = TransformOf(b)->GetWorldPosition();

        CollisionSystem::Instance()->Update();
        const bool reported = !world.TakeLog().empty();
        EXPECT_EQ(reported, row.reported);
        EXPECT_EQ(CollisionSystem::Instance()->mCurrentContacts.size(), row.reported ? 1u : 0u);
        const bool moved = TransformOf(a)->GetWorldPosition() != beforeA || TransformOf(b)->GetWorldPosition() != beforeB;
        EXPECT_EQ(moved, row.moved);
        if (row.moved)
        {
            // The circle reaches 1 into the box; equal inverse masses share the push.
            EXPECT_NEAR(TransformOf(a)->GetWorldPosition().y, -0.5f, 1e-4f);
            EXPECT_NEAR(TransformOf(b)->GetWorldPosition().y, 9.5f, 1e-4f);
        }
    }
}

// The same two colliders listed every frame, apart from the touch by what decides their pair; when
// that changes in play, the next frame finds the touch (a pass that keeps its grid from the last
// one must not keep what it found the pairs by).
TEST(CollisionSystemTest, WhatDecidesAPairChangesInPlay)
{
    // B's group 2 ignores A's group 1 until a row changes it.
    struct Row
    {
        std::string name;
        int32_t group;
        std::function<void(GameObject* b, bool before)> set;
    };
    const std::vector<Row> rows = {
        {"its group", 2, [](GameObject* b, bool before) { b->GetComponent<Collider>()->TypeOfObject = before ? 2 : 1; }},
        {"its collider enabled", 1, [](GameObject* b, bool before) { b->GetComponent<Collider>()->SetEnabled(!before); }},
        {"its object enabled", 1, [](GameObject* b, bool before) { b->SetEnabled(!before); }},
        {"its shape known", 1,
         [](GameObject* b, bool before) { b->GetComponent<Collider>()->Shape = before ? static_cast<ShapeType>(3) : CIRCLE; }},
        {"the groups' policy", 2,
         [](GameObject*, bool before) {
             CollisionWorld::SetPolicy(1, 2, before ? CollisionPolicy::Ignore : CollisionPolicy::Resolve);
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        CollisionWorld world;
        CollisionWorld::SetPolicy(1, 2, CollisionPolicy::Ignore);
        GameObject* a = world.Add("A", AABB, {0, 0}, {10, 10}, 1.0f, 1);
        GameObject* b = world.Add("B", CIRCLE, {0, 9}, {5, 5}, 1.0f, row.group);
        world.Start();
        row.set(b, true);
        for (int frame = 0; frame < 3; ++frame)
            world.Frame();
        EXPECT_TRUE(world.TakeLog().empty());
        EXPECT_EQ(TransformOf(a)->GetWorldPosition().y, 0.0f);

        row.set(b, false);
        world.Frame();
        EXPECT_EQ(Between(world.TakeLog(), "A", "B"), (Log{"A.Log Started B", "B.Log Started A"}));
        EXPECT_LT(TransformOf(a)->GetWorldPosition().y, 0.0f);
    }
}

// A pushed into Z by the second iteration only (after the first iteration's corrections) makes
// no contact and no callback in this frame: contacts are recorded in the first iteration only.
TEST(CollisionSystemTest, TouchingOnlyAfterTheFirstCorrectionsIsNoContact)
{
    CollisionWorld world;
    GameObject* x = world.Add("X", AABB, {0, 0}, {10, 10}, 1.0f);
    world.Add("W", AABB, {-18.5f, 0}, {10, 10}, 1e-6f);
    world.Add("Z", AABB, {-10.5f, 0}, {10, 10}, 0.01f);
    world.Add("Y", AABB, {10.5f, 0}, {10, 10}, 0.0f);
    world.Start();
    ASSERT_EQ(CollisionSystem::Instance()->mDynamicColliders[0]->GetOwner(), x);

    world.Frame();
    const Log log = world.TakeLog();
    EXPECT_EQ(Between(log, "W", "Z"), (Log{"W.Log Started Z", "Z.Log Started W"}));
    EXPECT_EQ(Between(log, "Z", "X"), (Log{"Z.Log Started X", "X.Log Started Z"}));
    EXPECT_TRUE(Between(log, "X", "Y").empty());
    // Z leaves X inside Y at the end of the frame: the next frame finds the pair.
    EXPECT_GT(TransformOf(x)->GetWorldPosition().x, 0.5f);
    world.Frame();
    EXPECT_EQ(Between(world.TakeLog(), "X", "Y"), (Log{"X.Log Started Y", "Y.Log Started X"}));
}

// The first iteration changes the velocities; pairs of two dynamic colliders are tested in both
// orders; static colliders never move.
TEST(CollisionSystemTest, RestingOnAStaticFloor)
{
    CollisionWorld world;
    GameObject* box = world.Add("Box", AABB, {0, 9}, {10, 10}, 1.0f);
    GameObject* floor = world.Add("Floor", AABB, {0, 0}, {100, 10}, 0.0f);
    BodyOf(box)->Velocity = {3, -60};
    world.Start();
    CollisionSystem::Instance()->Update();
    EXPECT_EQ(world.TakeLog(), (Log{"Box.Log Started Floor", "Floor.Log Started Box"}));
    EXPECT_NEAR(TransformOf(box)->GetWorldPosition().y, 10.0f, 1e-4f);
    EXPECT_EQ(TransformOf(floor)->GetWorldPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(BodyOf(box)->Velocity, glm::vec2(3, 0));
    // The box's collider followed its moved owner.
    EXPECT_NEAR(box->GetComponent<Collider>()->mTransform.GetWorldPosition().y, 10.0f, 1e-4f);
}

// An object destroyed while it touches another: the other hears the end while the destroyed one
// still exists, and no callback of a later frame reaches or names it (the sanitizer build checks
// the freed object is never touched). A touch listed after the one that went persists.
TEST(CollisionSystemTest, DestroyedObjectsEndTheirContacts)
{
    struct Row
    {
        std::string name;
        bool destroyInCallback;
    };
    for (const Row& row : std::vector<Row>{{"destroyed between frames", false}, {"destroyed by a callback", true}})
    {
        SCOPED_TRACE(row.name);
        CollisionWorld world;
        world.Add("Hero", AABB, {0, 0}, {10, 10});
        GameObject* coin = world.Add("Coin", CIRCLE, {6, 0}, {2, 2});
        world.Add("Wall", AABB, {-6, 0}, {2, 2});
        CollisionWorld::SetPolicy(1, 1, CollisionPolicy::DetectButNotResolve);
        world.Start();
        if (row.destroyInCallback)
            static_cast<CallbackLog*>(coin->GetComponentByName("Log"))->mAction = [&](const char*, GameObject*) {
                world.mSpace->DestroyObject(coin);
            };
        world.Frame();
        Log log = world.TakeLog();
        EXPECT_EQ(Between(log, "Hero", "Wall"), (Log{"Hero.Log Started Wall", "Wall.Log Started Hero"}));
        if (!row.destroyInCallback)
        {
            EXPECT_EQ(Between(log, "Hero", "Coin"), (Log{"Hero.Log Started Coin", "Coin.Log Started Hero"}));
            world.mSpace->DestroyObject(coin);
            world.mSpace->Update();
            log = world.TakeLog();
        }
        EXPECT_EQ(Between(log, "Hero", "Coin"),
                  row.destroyInCallback ? (Log{"Hero.Log Started Coin", "Coin.Log Started Hero", "Hero.Log Ended Coin"})
                                        : (Log{"Hero.Log Ended Coin"}));
        ASSERT_EQ(CollisionSystem::Instance()->mCurrentContacts.size(), 1u);
        for (int frame = 0; frame < 2; ++frame)
        {
            world.Frame();
            EXPECT_EQ(world.TakeLog(), (Log{"Hero.Log Persisted Wall", "Wall.Log Persisted Hero"})) << "frame " << frame;
        }
    }
}

// Callbacks that remove components: the walk goes over a copy and skips what is gone; an object
// that drops its own collider ends its contacts at once, and nothing more is said about the pair.
TEST(CollisionSystemTest, CallbacksThatRemoveComponents)
{
    CollisionWorld world;
    GameObject* charger = world.Add("Charger", AABB, {0, 0}, {10, 10});
    world.Add("Player", AABB, {0, 8}, {10, 10});
    world.Add("Crate", AABB, {8, 0}, {10, 10});
    charger->AddComponent(new CallbackLog(&world.mLog, "Zed")); // after "Log" in the walk
    CollisionWorld::SetPolicy(1, 1, CollisionPolicy::DetectButNotResolve);
    world.Start();

    // The charger's log drops the charger's second log and its own collider on its first touch.
    auto* log = static_cast<CallbackLog*>(charger->GetComponentByName("Log"));
    log->mAction = [&](const char* what, GameObject*) {
        if (std::string(what) != "Started")
            return;
        log->mAction = nullptr;
        charger->RemoveComponent(charger->GetComponentByName("Zed"));
        charger->RemoveComponent(charger->GetComponent<Collider>());
    };
    world.Frame();
    const Log heard = world.TakeLog();
    // Its first contact was being announced: the other side hears it end; the second contact
    // (with the crate) was not announced yet, so it simply never happened.
    EXPECT_EQ(Between(heard, "Charger", "Player"), (Log{"Charger.Log Started Player", "Player.Log Ended Charger"}));
    EXPECT_TRUE(Between(heard, "Charger", "Crate").empty());
    EXPECT_EQ(Between(heard, "Player", "Crate"), (Log{"Player.Log Started Crate", "Crate.Log Started Player"}));
    EXPECT_EQ(charger->GetComponent<Collider>(), nullptr);
    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"Player.Log Persisted Crate", "Crate.Log Persisted Player"}));
}

// Callbacks that add components: the walk goes over the list as it stood when it began, also
// when a component it has not reached yet is removed and another added in the same callback; the
// added one hears the next frame's calls.
TEST(CollisionSystemTest, CallbacksThatAddComponents)
{
    CollisionWorld world;
    GameObject* door = world.Add("Door", AABB, {0, 0}, {10, 10});
    world.Add("Key", AABB, {5, 0}, {10, 10});
    door->AddComponent(new CallbackLog(&world.mLog, "Zed"));
    CollisionWorld::SetPolicy(1, 1, CollisionPolicy::DetectButNotResolve);
    world.Start();

    auto* log = static_cast<CallbackLog*>(door->GetComponentByName("Log"));
    bool done = false;
    log->mAction = [&](const char* what, GameObject*) {
        if (done || std::string(what) != "Started")
            return;
        done = true;
        door->AddComponent(new CallbackLog(&world.mLog, "Alarm"));
        door->RemoveComponent(door->GetComponentByName("Zed"));
        door->AddComponent(new CallbackLog(&world.mLog, "Zed"));
    };
    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"Door.Log Started Key", "Key.Log Started Door"}));
    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"Door.Log Persisted Key", "Door.Zed Persisted Key", "Door.Alarm Persisted Key",
                                    "Key.Log Persisted Door"}));
}

// An object none of whose components hears contacts is passed over; one that gains a listener is
// heard from then on (also one added by the other side's callback of the same touch), only for
// the callbacks its class has, and no longer once it is removed.
TEST(CollisionSystemTest, ListenersJoiningAndLeavingAQuietObject)
{
    CollisionWorld world;
    GameObject* wall = world.Add("Wall", AABB, {0, 0}, {10, 10});
    GameObject* quiet = world.Add("Quiet", AABB, {5, 0}, {10, 10});
    quiet->RemoveComponent(quiet->GetComponentByName("Log"));
    CollisionWorld::SetPolicy(1, 1, CollisionPolicy::DetectButNotResolve);
    world.Start();

    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"Wall.Log Started Quiet"}));
    quiet->AddComponent(new EndLog(&world.mLog));
    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"Wall.Log Persisted Quiet"}));
    TransformOf(quiet)->SetWorldPosition({100, 0, 0});
    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"Wall.Log Ended Quiet", "Quiet.Ender Ended Wall"}));

    quiet->RemoveComponent(quiet->GetComponentByName("Ender"));
    auto* log = static_cast<CallbackLog*>(wall->GetComponentByName("Log"));
    bool added = false;
    log->mAction = [&](const char*, GameObject*) {
        if (!added)
            quiet->AddComponent(new CallbackLog(&world.mLog, "Ear"));
        added = true;
    };
    TransformOf(quiet)->SetWorldPosition({5, 0, 0});
    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"Wall.Log Started Quiet", "Quiet.Ear Started Wall"}));
    quiet->RemoveComponent(quiet->GetComponentByName("Ear"));
    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"Wall.Log Persisted Quiet"}));
}

// Colliders so far apart that the span between them overflows a float: the pass still ends and
// finds the touch among them.
TEST(CollisionSystemTest, CollidersAtTheEndsOfTheFloatRange)
{
    CollisionWorld world;
    world.Add("FarLeft", AABB, {-3e38f, 0}, {10, 10});
    world.Add("FarRight", AABB, {3e38f, 0}, {10, 10}, 0.0f);
    world.Add("A", AABB, {0, 0}, {10, 10});
    world.Add("B", AABB, {5, 0}, {10, 10});
    CollisionWorld::SetPolicy(1, 1, CollisionPolicy::DetectButNotResolve);
    world.Start();
    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"A.Log Started B", "B.Log Started A"}));
}

// A space that shuts down forgets its contacts without telling anyone.
TEST(CollisionSystemTest, ASpaceShuttingDownEndsItsContactsQuietly)
{
    CollisionWorld world;
    world.Add("A", AABB, {0, 0}, {10, 10});
    world.Add("B", AABB, {5, 0}, {10, 10});
    CollisionWorld::SetPolicy(1, 1, CollisionPolicy::DetectButNotResolve);
    world.Start();
    world.Frame();
    world.TakeLog();
    world.mSpace->Shutdown();
    EXPECT_TRUE(world.TakeLog().empty());
    EXPECT_TRUE(CollisionSystem::Instance()->mCurrentContacts.empty());
    // The colliders left the lists as they went; the next pass has nothing to end.
    EXPECT_TRUE(CollisionSystem::Instance()->mDynamicColliders.empty());
    CollisionSystem::Instance()->DetectAndResolve();
    EXPECT_TRUE(world.TakeLog().empty());
}

TEST(CollisionSystemTest, ListsStayConsistent)
{
    CollisionWorld world;
    GameObject* a = world.Add("A", AABB, {0, 0}, {10, 10}, 1.0f);
    GameObject* b = world.Add("B", AABB, {50, 0}, {10, 10}, 0.0f);
    GameObject* loose = world.Add("Loose", CIRCLE, {90, 0}, {10, 10}, 1.0f);
    world.Start();
    CollisionSystem* system = CollisionSystem::Instance();
    auto* colliderA = a->GetComponent<Collider>();
    EXPECT_EQ(system->mDynamicColliders, (std::vector<Collider*>{colliderA, loose->GetComponent<Collider>()}));
    EXPECT_EQ(system->mStaticColliders, (std::vector<Collider*>{b->GetComponent<Collider>()}));
    EXPECT_EQ(system->mIterations, 3);

    // A body turned static after it registered still leaves the dynamic list.
    BodyOf(a)->InvMass = 0.0f;
    system->RemoveCollider(colliderA);
    EXPECT_EQ(system->mDynamicColliders, (std::vector<Collider*>{loose->GetComponent<Collider>()}));
    system->AddCollider(colliderA);
    system->AddCollider(colliderA);
    EXPECT_EQ(system->mStaticColliders.size(), 2u);

    // Handlers by the shapes' OR; none for a shape outside 1, 2 and 4.
    auto* colliderB = b->GetComponent<Collider>();
    EXPECT_EQ(system->GetHandler(colliderA, colliderB), system->mHandlers[1]);
    colliderB->Shape = static_cast<ShapeType>(8);
    EXPECT_EQ(system->GetHandler(colliderA, colliderB), nullptr);
    EXPECT_EQ(system->GetHandler(nullptr, colliderB), nullptr);
}

// A collider of a shape outside 1, 2 and 4 (a hand-edited file) takes part in nothing.
TEST(CollisionSystemTest, UnknownShapesAreSkipped)
{
    CollisionWorld world;
    world.Add("A", AABB, {0, 0}, {10, 10});
    GameObject* odd = world.Add("Odd", AABB, {2, 0}, {10, 10});
    world.Start();
    odd->GetComponent<Collider>()->Shape = static_cast<ShapeType>(3);
    world.Frame();
    EXPECT_TRUE(world.TakeLog().empty());
}

namespace
{
// Starts the world with partitioning on and a camera over (100, 100): the grid filled and the
// first active set gathered.
void StartPartitioned(CollisionWorld& world)
{
    Space* space = world.mSpace;
    GameObject* camera = space->CreateObject("Camera");
    auto* cameraTransform = Factory::Instance()->Create<TransformComponent>();
    camera->AddComponent(cameraTransform);
    cameraTransform->SetWorldPosition({100, 100, 20});
    camera->AddComponent(Factory::Instance()->Create<CameraComponent>());
    space->mSpacePartitioningEnabled = true;
    world.Start();
    space->RebuildGrid(Space::kDefaultGridX, Space::kDefaultGridY);
    space->FillGrid(false);
    Settings::Instance()->mSpacePartitioning = true;
    space->Update();
}
} // namespace

// A static body that others rest on is left as it stands, bit for bit: under a turned, scaled
// parent its local values are not worked out again from its world ones, and it is not listed
// to be placed in the grid again.
TEST(CollisionSystemTest, AStaticBodyUnderRestingOnesStaysAsItIs)
{
    CollisionWorld world;
    GameObject* box = world.Add("Box", AABB, {100, 109}, {10, 10}, 1.0f);
    GameObject* floor = world.Add("Floor", AABB, {0, 0}, {1, 1}, 0.0f);
    GameObject* base = world.mSpace->CreateObject("Base");
    auto* baseTransform = Factory::Instance()->Create<TransformComponent>();
    base->AddComponent(baseTransform);
    baseTransform->SetWorldPosition({37.3f, -11.7f, 0.0f});
    baseTransform->SetWorldScale({0.7f, 1.3f});
    baseTransform->SetWorldAngle(0.3f);
    base->AddChild(floor);
    TransformComponent* floorTransform = TransformOf(floor);
    floorTransform->SetWorldPosition({100.0f, 100.0f, 0.0f});
    floorTransform->SetWorldScale({100.0f, 10.0f});
    floorTransform->SetWorldAngle(0.0f);
    BodyOf(box)->Velocity = {0, -60};
    StartPartitioned(world);
    const TransformData local = floorTransform->GetLocal(), worldValues = floorTransform->GetWorld();
    for (int frame = 0; frame < 3; ++frame)
    {
        PhysicSystem::Instance()->Update();
        CollisionSystem::Instance()->Update();
        EXPECT_EQ(floorTransform->mListedAsMovedIn, nullptr) << "frame " << frame;
        world.mSpace->Update();
        EXPECT_EQ(std::memcmp(&floorTransform->GetLocal(), &local, sizeof(TransformData)), 0) << "frame " << frame;
        EXPECT_EQ(std::memcmp(&floorTransform->GetWorld(), &worldValues, sizeof(TransformData)), 0) << "frame " << frame;
    }
    const Log log = world.TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Box.Log Started Floor");
    EXPECT_NEAR(TransformOf(box)->GetWorldPosition().y, 110.0f, 1e-3f);
}

// With partitioning on, only the active objects' colliders take part; switching it off again in
// play brings back every space's colliders, as a game start files them.
TEST(CollisionSystemTest, PartitioningOffAgainRebuildsTheLists)
{
    CollisionWorld world;
    Space* space = world.mSpace;
    GameObject* near = world.Add("Near", AABB, {100, 100}, {10, 10});
    GameObject* nearFloor = world.Add("NearFloor", AABB, {100, 92}, {40, 10}, 0.0f);
    GameObject* far = world.Add("Far", AABB, {20000, 100}, {10, 10});
    GameObject* farFloor = world.Add("FarFloor", AABB, {20000, 92}, {40, 10}, 0.0f);
    CollisionWorld::SetPolicy(1, 1, CollisionPolicy::DetectButNotResolve);
    StartPartitioned(world);
    ASSERT_TRUE(space->GetActiveObjects().count(near->GetUID()));
    ASSERT_FALSE(space->GetActiveObjects().count(far->GetUID()));

    CollisionSystem* system = CollisionSystem::Instance();
    system->Update();
    EXPECT_EQ(world.TakeLog(), (Log{"Near.Log Started NearFloor", "NearFloor.Log Started Near"}));
    EXPECT_EQ(system->mDynamicColliders, (std::vector<Collider*>{near->GetComponent<Collider>()}));
    EXPECT_TRUE(system->mColliders.empty());

    Settings::Instance()->mSpacePartitioning = false;
    system->Update();
    EXPECT_EQ(system->mColliders.size(), 1u);
    EXPECT_EQ(system->mDynamicColliders.size(), 2u);
    EXPECT_EQ(system->mStaticColliders.size(), 2u);
    const Log log = world.TakeLog();
    EXPECT_EQ(Between(log, "Far", "FarFloor"), (Log{"Far.Log Started FarFloor", "FarFloor.Log Started Far"}));
    EXPECT_EQ(Between(log, "Near", "NearFloor"), (Log{"Near.Log Persisted NearFloor", "NearFloor.Log Persisted Near"}));
    (void)nearFloor;
    (void)farFloor;
}

// Partitioned frames find each active object's body and collider again after its components
// change between frames: a collider taken away leaves the lists and its touch ends, a new one
// joins them the next frame, and the body is stepped throughout.
TEST(CollisionSystemTest, PartitionedListsFollowComponentChanges)
{
    CollisionWorld world;
    GameObject* box = world.Add("Box", AABB, {100, 100}, {10, 10});
    world.Add("Floor", AABB, {100, 92}, {40, 10}, 0.0f);
    CollisionWorld::SetPolicy(1, 1, CollisionPolicy::DetectButNotResolve);
    StartPartitioned(world);
    CollisionSystem* collisions = CollisionSystem::Instance();
    PhysicSystem* physics = PhysicSystem::Instance();
    RigidBody* body = BodyOf(box);

    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"Box.Log Started Floor", "Floor.Log Started Box"}));
    EXPECT_EQ(collisions->mDynamicColliders, (std::vector<Collider*>{box->GetComponent<Collider>()}));

    box->RemoveComponent(box->GetComponent<Collider>());
    EXPECT_EQ(world.TakeLog(), (Log{"Floor.Log Ended Box"}));
    world.Frame();
    EXPECT_TRUE(world.TakeLog().empty());
    EXPECT_TRUE(collisions->mDynamicColliders.empty());
    EXPECT_EQ(std::count(physics->mActiveBodies.begin(), physics->mActiveBodies.end(), body), 1);

    // As a spawn adds one in play: added, then initialised.
    auto* collider = Factory::Instance()->Create<Collider>();
    collider->Shape = AABB;
    collider->TypeOfObject = 1;
    ASSERT_TRUE(box->AddComponent(collider));
    collider->Initialize();
    world.Frame();
    EXPECT_EQ(world.TakeLog(), (Log{"Box.Log Started Floor", "Floor.Log Started Box"}));
    EXPECT_EQ(collisions->mDynamicColliders, (std::vector<Collider*>{collider}));
    EXPECT_EQ(std::count(physics->mActiveBodies.begin(), physics->mActiveBodies.end(), body), 1);
}
