#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/ThreadPool.h"
#include "Physics/CollisionPolicy.h"
#include "Physics/CollisionWorld.h"
#include "Space/PartitionCell.h"

namespace
{
// Everything a run produced, floats kept as their bits.
struct Outcome
{
    std::vector<uint32_t> bits; // per frame and object: position x, y, velocity x, y, angle, local x, y
    std::vector<std::string> log;
};

void Keep(std::vector<uint32_t>& bits, float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    bits.push_back(word);
}

// A pseudo-random but fixed layout: a floor of static tiles with walls and a turned ramp, some
// hundred boxes, circles and turned boxes falling onto it in two groups (one pair of groups only
// detected), a few ignored, and coins that destroy themselves when touched. view: with the active
// set, under a view that sees it all or its right part (bodies that leave it stop). minShared: the
// least colliders shared (0: every frame is shared, above it frames are shared or not by which
// took less). family: one body hangs under another, which then steps before it.
enum class View
{
    None,
    All,
    Right
};
Outcome RunWorld(bool threaded, uint32_t taskCount, View view = View::None, uint32_t minShared = 0, bool family = false)
{
    CollisionWorld world;
    Settings::Instance()->mThreadedCollisions = threaded;
    CollisionSystem::Instance()->mTaskCount = taskCount;
    CollisionSystem::Instance()->mMinSharedColliders = minShared;
    CollisionWorld::SetPolicy(1, 1, CollisionPolicy::Resolve);
    CollisionWorld::SetPolicy(2, 2, CollisionPolicy::Resolve);
    CollisionWorld::SetPolicy(1, 2, CollisionPolicy::DetectButNotResolve);
    CollisionWorld::SetPolicy(4, 1, CollisionPolicy::Ignore);

    uint32_t seed = 12345;
    auto next = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<GameObject*> movers;
    for (int i = 0; i < 24; ++i)
        world.Add("Tile" + std::to_string(i), AABB, {i * 64.0f, 0.0f}, {64.0f, 64.0f}, 0.0f, 1 + (i % 3 == 0));
    world.Add("WallL", AABB, {-64.0f, 300.0f}, {64.0f, 600.0f}, 0.0f);
    world.Add("WallR", AABB, {24 * 64.0f, 300.0f}, {64.0f, 600.0f}, 0.0f);
    world.Add("Ramp", OBB, {700.0f, 120.0f}, {300.0f, 20.0f}, 0.0f, 1, 0.3f);
    for (int i = 0; i < 110; ++i)
    {
        const int kind = i % 5;
        const ShapeType shape = kind == 1 ? CIRCLE : (kind == 3 ? OBB : AABB);
        const glm::vec2 size = shape == CIRCLE ? glm::vec2(next(10.0f, 24.0f)) : glm::vec2(next(20.0f, 50.0f), next(20.0f, 50.0f));
        const glm::vec2 position((i % 22) * 65.0f + next(-10.0f, 10.0f), 60.0f + (i / 22) * 70.0f + next(0.0f, 20.0f));
        const int32_t group = i % 7 == 0 ? 2 : 1;
        GameObject* object = world.Add("Body" + std::to_string(i), shape, position, size, next(0.5f, 2.0f), group,
                                       shape == OBB ? next(-0.6f, 0.6f) : 0.0f);
        BodyOf(object)->gravity = {0.0f, -600.0f};
        BodyOf(object)->Velocity = {next(-80.0f, 80.0f), next(-40.0f, 0.0f)};
        BodyOf(object)->RotationLock = shape != OBB;
        object->GetComponent<Collider>()->isignored = i % 17 == 0;
        movers.push_back(object);
    }
    for (int i = 0; i < 6; ++i)
    {
        GameObject* coin = world.Add("Coin" + std::to_string(i), CIRCLE, {100.0f + i * 230.0f, 40.0f}, {8, 8}, 0.0f, 4);
        auto* log = static_cast<CallbackLog*>(coin->GetComponentByName("Log"));
        log->mAction = [&world, coin](const char* what, GameObject*) {
            if (std::string(what) == "Started")
                world.mSpace->DestroyObject(coin);
        };
    }
    // Bodies with no collider drift out of the right view: only their own step moves them, and
    // only the spaces' lists of moved transforms take them out of the active set.
    for (int i = 0; i < 4; ++i)
    {
        GameObject* drifter = world.mSpace->CreateObject("Drifter" + std::to_string(i));
        auto* transform = Factory::Instance()->Create<TransformComponent>();
        drifter->AddComponent(transform);
        transform->SetWorldPosition({600.0f + 30.0f * i, 520.0f, 0.0f});
        transform->SetWorldScale({16.0f, 16.0f});
        auto* body = Factory::Instance()->Create<RigidBody>();
        body->gravity = {0.0f, 0.0f};
        body->Velocity = {-300.0f, 0.0f};
        drifter->AddComponent(body);
        movers.push_back(drifter);
    }
    if (family)
        movers[0]->AddChild(movers[5]);
    if (view == View::All)
        CollisionWorld::AddView(world.mSpace, {750.0f, 300.0f}, {2560.0f, 1440.0f});
    if (view == View::Right)
        CollisionWorld::AddView(world.mSpace, {1100.0f, 300.0f}, {1280.0f, 720.0f});
    world.Start();
    if (view != View::None)
        CollisionWorld::Partition({world.mSpace});

    Outcome out;
    for (int frame = 0; frame < 120; ++frame)
    {
        world.Frame();
        for (GameObject* object : movers)
        {
            const glm::vec3& p = TransformOf(object)->GetWorldPosition();
            const RigidBody* body = BodyOf(object);
            Keep(out.bits, p.x);
            Keep(out.bits, p.y);
            Keep(out.bits, body->Velocity.x);
            Keep(out.bits, body->Velocity.y);
            Keep(out.bits, TransformOf(object)->GetWorldAngle());
            // What a body under a parent keeps of its place is its local position.
            Keep(out.bits, TransformOf(object)->GetLocal().mPosition.x);
            Keep(out.bits, TransformOf(object)->GetLocal().mPosition.y);
        }
    }
    out.log = world.TakeLog();
    CollisionSystem::Instance()->mTaskCount = 0;
    CollisionSystem::Instance()->mMinSharedColliders = 1024;
    return out;
}
// Threaded: every frame shared, whatever the times say; the threshold put back afterwards. Made
// after the world, which puts back the threaded setting.
struct EveryFrameShared
{
    explicit EveryFrameShared(bool threaded)
    {
        Settings::Instance()->mThreadedCollisions = threaded;
        CollisionSystem::Instance()->mMinSharedColliders = 0;
    }
    ~EveryFrameShared() { CollisionSystem::Instance()->mMinSharedColliders = 1024; }
    EveryFrameShared(const EveryFrameShared&) = delete;
    EveryFrameShared& operator=(const EveryFrameShared&) = delete;
};
} // namespace

// The threaded pass gives the single-thread result to the bit, callbacks in the same order, for
// one chunk of work, one per worker, many more than workers, with the pass run off the main
// thread (in place), with the active set (whose gather and bodies' step are then shared too)
// seeing all or part, with a body under another's (whose step reads its parent: the bodies then
// step in order), and with frames shared or not as they come.
TEST(CollisionConcurrentTest, ThreadedEqualsSingleThread)
{
    ASSERT_TRUE(ThreadPool::Instance()->Start(4));
    const Outcome singles[] = {RunWorld(false, 0), RunWorld(false, 0, View::All), RunWorld(false, 0, View::Right)};
    const Outcome familySingle = RunWorld(false, 0, View::All, 0, true);
    ASSERT_GT(singles[0].log.size(), 200u); // plenty of touches to compare
    struct Row
    {
        const char* name;
        uint32_t tasks;
        bool offMainThread;
        View view;
        uint32_t minShared;
        bool family;
    };
    const Row rows[] = {{"one chunk", 1, false, View::None, 0, false},
                        {"a chunk per worker", 0, false, View::None, 0, false},
                        {"many chunks", 37, false, View::None, 0, false},
                        {"off the main thread", 0, true, View::None, 0, false},
                        {"active set", 0, false, View::All, 0, false},
                        {"bodies leaving the active set", 0, false, View::Right, 0, false},
                        {"a body under another's", 0, false, View::All, 0, true},
                        {"shared or not by time", 0, false, View::None, 1, false}};
    for (const Row& row : rows)
    {
        const Outcome& single = row.family ? familySingle : singles[static_cast<int>(row.view)];
        Outcome threaded;
        if (row.offMainThread)
            std::thread([&] { threaded = RunWorld(true, row.tasks); }).join();
        else
            threaded = RunWorld(true, row.tasks, row.view, row.minShared, row.family);
        EXPECT_TRUE(threaded.bits == single.bits) << row.name;
        EXPECT_EQ(threaded.log, single.log) << row.name;
    }
}

// Colliders split into islands at the frame's start can meet within one iteration: here a box
// pushed out of another reaches a third that lay apart from both, moving or static. The threaded
// pass must still test that pair when and as the single-thread one does.
TEST(CollisionConcurrentTest, IslandsThatMeetInAnIteration)
{
    ASSERT_TRUE(ThreadPool::Instance()->Start(4));
    auto run = [](bool threaded, float thirdInvMass) {
        CollisionWorld world;
        const EveryFrameShared shared(threaded);
        CollisionWorld::SetPolicy(1, 1, CollisionPolicy::Resolve);
        // A and B overlap by 30; C stands 5 apart from B, farther than either may move by
        // itself; three more boxes far off keep the islands worth sharing.
        std::vector<GameObject*> boxes{
            world.Add("A", AABB, {0.0f, 0.0f}, {60.0f, 60.0f}, 1.0f),
            world.Add("B", AABB, {30.0f, 0.0f}, {60.0f, 60.0f}, 1.0f),
            world.Add("C", AABB, {95.0f, 0.0f}, {60.0f, 60.0f}, thirdInvMass)};
        for (int i = 0; i < 3; ++i)
            boxes.push_back(world.Add("Far" + std::to_string(i), AABB, {1000.0f + 200.0f * i, 0.0f}, {60.0f, 60.0f}, 1.0f));
        world.Start();
        Outcome out;
        for (int frame = 0; frame < 4; ++frame)
        {
            world.Frame();
            for (GameObject* box : boxes)
            {
                Keep(out.bits, TransformOf(box)->GetWorldPosition().x);
                Keep(out.bits, BodyOf(box)->Velocity.x);
            }
        }
        out.log = world.TakeLog();
        return out;
    };
    for (const float thirdInvMass : {1.0f, 0.0f})
    {
        const Outcome single = run(false, thirdInvMass);
        const Outcome threaded = run(true, thirdInvMass);
        // B was pushed into C.
        EXPECT_NE(std::find(single.log.begin(), single.log.end(), "B.Log Started C"), single.log.end());
        EXPECT_TRUE(threaded.bits == single.bits) << "third's inverse mass " << thirdInvMass;
        EXPECT_EQ(threaded.log, single.log) << "third's inverse mass " << thirdInvMass;
    }
}

// Most objects hear no contact, which the threaded frame finds out ahead on the pool. A callback
// that gives them something that hears makes their later contacts of the same frame heard, as on
// one thread.
TEST(CollisionConcurrentTest, ObjectsThatBeginToHearMidFrame)
{
    ASSERT_TRUE(ThreadPool::Instance()->Start(4));
    auto run = [](bool threaded) {
        CollisionWorld world;
        const EveryFrameShared shared(threaded);
        // The first body, so that its contacts are announced first; rows of boxes on a floor.
        GameObject* trigger = world.Add("Trigger", AABB, {-40.0f, 31.0f}, {32.0f, 32.0f});
        std::vector<GameObject*> quiet;
        for (int i = -2; i < 20; ++i)
            quiet.push_back(world.Add("Tile" + std::to_string(i), AABB, {i * 32.0f, 0.0f}, {32.0f, 32.0f}, 0.0f));
        for (int i = 0; i < 60; ++i)
            quiet.push_back(world.Add("Box" + std::to_string(i), AABB, {(i % 20) * 32.0f, 31.0f + (i / 20) * 31.0f},
                                      {32.0f, 32.0f}));
        for (GameObject* object : quiet)
            object->RemoveComponent(object->GetComponentByName("Log"));
        int frame = 0;
        bool told = false;
        auto* log = static_cast<CallbackLog*>(trigger->GetComponentByName("Log"));
        log->mAction = [&](const char*, GameObject*) {
            if (frame != 3 || told)
                return;
            told = true;
            for (GameObject* object : quiet)
                object->AddComponent(new CallbackLog(&world.mLog, "Late"));
        };
        world.Start();
        for (; frame < 6; ++frame)
            world.Frame();
        return world.TakeLog();
    };
    const std::vector<std::string> single = run(false);
    const std::vector<std::string> threaded = run(true);
    // In the frame the others began to hear, some of their contacts were still to be announced.
    const auto late = std::find_if(single.begin(), single.end(),
                                   [](const std::string& line) { return line.find(".Late ") != std::string::npos; });
    ASSERT_NE(late, single.end());
    EXPECT_EQ(threaded, single);
}

// An object with two transforms, both moved in one frame: the first takes it out of its cell,
// the second back to where it was. Placed with the pool's help or not, it ends where the second
// put it.
TEST(CollisionConcurrentTest, AnObjectMovedByTwoOfItsTransformsInOneFrame)
{
    ASSERT_TRUE(ThreadPool::Instance()->Start(4));
    auto run = [](bool threaded) {
        CollisionWorld world;
        const EveryFrameShared shared(threaded);
        for (int i = 0; i < 8; ++i)
            world.Add("Box" + std::to_string(i), AABB, {i * 100.0f, 100.0f}, {32.0f, 32.0f});
        GameObject* twin = world.mSpace->CreateObject("Twin");
        auto* first = Factory::Instance()->Create<TransformComponent>();
        twin->AddComponent(first);
        first->SetWorldPosition({200.0f, 300.0f, 0.0f});
        auto* second = Factory::Instance()->Create<TransformComponent>();
        second->SetName("SecondTransform");
        twin->AddComponent(second);
        second->SetWorldPosition({200.0f, 300.0f, 0.0f});
        CollisionWorld::AddView(world.mSpace, {750.0f, 420.0f}, {1500.0f, 840.0f});
        world.Start();
        CollisionWorld::Partition({world.mSpace});
        first->SetWorldPosition({4000.0f, 300.0f, 0.0f}); // another cell, out of view
        second->SetWorldPosition({210.0f, 300.0f, 0.0f});
        world.Frame();
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const PartitionCell* cell : twin->mPartitionCells)
            cells.emplace_back(cell->mMin.x, cell->mMin.y);
        return std::make_pair(cells, world.mSpace->GetActiveObjects().count(twin->GetUID()));
    };
    const auto single = run(false);
    EXPECT_EQ(single.second, 1u);
    EXPECT_EQ(run(true), single);
}
