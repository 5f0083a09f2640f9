#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/ThreadPool.h"
#include "Physics/CollisionPolicy.h"
#include "Physics/CollisionWorld.h"
#include "Platform/FileSystem.h"

// The collision pass against a record of what it did: per frame a fingerprint of its callbacks in
// order and of every body, and the final state of every body to the bit. The record is the pass's
// behaviour as shipped; a faster pass must give it unchanged. VORLUNE_RECORD_COLLISIONS=1 writes it
// again (only after a change that is meant to alter the outcome).
namespace
{
const std::string kRecordFolder = VORLUNE_FIXTURES_DIR "/physics";
const std::string kRecord = kRecordFolder + "/collision_record.txt";

uint32_t Bits(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

std::string Hex(uint32_t word)
{
    char text[12];
    std::snprintf(text, sizeof text, "%08x", word);
    return text;
}

struct Mode
{
    const char* name;
    bool threaded;
    bool partitioned;
};

// A mixed scene that reaches every path of the pass: a floor of tiles under one wide slab and a
// turned ramp, walls, a round bumper; boxes, circles and turned boxes from 6 to 120 units, some
// free to turn, dropped in a heap that starts deep in itself; groups that resolve, are only
// detected or ignore each other, ignored colliders, a disabled object and a disabled collider, a
// fast shot that crosses many others a frame, coins that destroy themselves when touched, a body
// destroyed while it lies on others, and a second space whose bodies overlap the first's.
std::vector<std::string> RunScene(const Mode& mode)
{
    CollisionWorld world;
    Settings::Instance()->mThreadedCollisions = mode.threaded;
    CollisionSystem::Instance()->mMinSharedColliders = 0;
    CollisionWorld::SetPolicy(1, 1, CollisionPolicy::Resolve);
    CollisionWorld::SetPolicy(2, 2, CollisionPolicy::Resolve);
    CollisionWorld::SetPolicy(1, 2, CollisionPolicy::DetectButNotResolve);
    CollisionWorld::SetPolicy(4, 1, CollisionPolicy::Ignore);
    CollisionWorld::SetPolicy(8, 1, CollisionPolicy::Resolve);
    CollisionWorld::SetPolicy(8, 2, CollisionPolicy::Resolve);

    uint32_t seed = 977;
    auto next = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 40; ++i)
        world.Add("Tile" + std::to_string(i), AABB, {i * 48.0f, 0.0f}, {48.0f, 48.0f}, 0.0f, i % 4 == 0 ? 8 : 1);
    world.Add("Slab", AABB, {940.0f, 40.0f}, {1900.0f, 20.0f}, 0.0f);
    world.Add("WallL", AABB, {-60.0f, 500.0f}, {60.0f, 1000.0f}, 0.0f);
    world.Add("WallR", AABB, {1940.0f, 500.0f}, {60.0f, 1000.0f}, 0.0f);
    world.Add("Ramp", OBB, {500.0f, 160.0f}, {360.0f, 16.0f}, 0.0f, 1, -0.35f);
    world.Add("Bumper", CIRCLE, {1400.0f, 200.0f}, {40.0f, 40.0f}, 0.0f);
    for (int i = 0; i < 260; ++i)
    {
        const int kind = i % 6;
        const ShapeType shape = kind == 1 || kind == 4 ? CIRCLE : (kind == 3 ? OBB : AABB);
        const float scale = i % 23 == 0 ? 4.0f : 1.0f;
        const glm::vec2 size = shape == CIRCLE ? glm::vec2(next(6.0f, 22.0f) * scale)
                                               : glm::vec2(next(12.0f, 40.0f), next(12.0f, 40.0f)) * scale;
        // Rows 30 units apart for bodies up to 40 tall: the heap starts overlapping.
        const glm::vec2 position((i % 40) * 46.0f + next(-12.0f, 12.0f), 90.0f + (i / 40) * 30.0f + next(0.0f, 15.0f));
        const int32_t group = i % 7 == 0 ? 2 : (i % 11 == 0 ? 8 : 1);
        GameObject* object = world.Add("Body" + std::to_string(i), shape, position, size, next(0.3f, 3.0f), group,
                                       shape == OBB ? next(-0.8f, 0.8f) : 0.0f);
        RigidBody* body = BodyOf(object);
        body->gravity = {0.0f, -700.0f};
        body->Velocity = {next(-120.0f, 120.0f), next(-60.0f, 20.0f)};
        body->RotationLock = shape != OBB && i % 5 != 0;
        object->GetComponent<Collider>()->isignored = i % 19 == 0;
        bodies.push_back(object);
    }
    bodies[37]->SetEnabled(false);
    bodies[52]->GetComponent<Collider>()->SetEnabled(false);
    GameObject* shot = world.Add("Shot", CIRCLE, {-20.0f, 230.0f}, {5.0f, 5.0f}, 4.0f);
    BodyOf(shot)->Velocity = {2400.0f, 30.0f};
    bodies.push_back(shot);
    for (int i = 0; i < 8; ++i)
    {
        GameObject* coin = world.Add("Coin" + std::to_string(i), CIRCLE, {80.0f + i * 230.0f, 60.0f}, {8, 8}, 0.0f, 4);
        auto* log = static_cast<CallbackLog*>(coin->GetComponentByName("Log"));
        log->mAction = [&world, coin](const char* what, GameObject*) {
            if (std::string(what) == "Started")
                world.mSpace->DestroyObject(coin);
        };
    }
    Space* layer = world.AddSpace("Layer");
    for (int i = 0; i < 12; ++i)
    {
        GameObject* object = world.Add("Ghost" + std::to_string(i), i % 2 ? CIRCLE : AABB, {300.0f + i * 90.0f, 120.0f},
                                       {30.0f, 30.0f}, 1.0f, 1, 0.0f, layer);
        BodyOf(object)->gravity = {0.0f, -700.0f};
        bodies.push_back(object);
    }
    world.Add("LayerFloor", AABB, {800.0f, 0.0f}, {1400.0f, 40.0f}, 0.0f, 1, 0.0f, layer);

    if (mode.partitioned)
    {
        // A view over the left half: the bodies on the right sleep outside the active set, and
        // bodies cross its edge.
        for (Space* space : {world.mSpace, layer})
            CollisionWorld::AddView(space, {600.0f, 300.0f}, {1280.0f, 720.0f});
    }
    world.Start();
    if (mode.partitioned)
        CollisionWorld::Partition({world.mSpace, layer});

    std::vector<std::string> record;
    GameObject* doomed = bodies[120];
    for (int frame = 0; frame < 150; ++frame)
    {
        if (frame == 90)
            world.mSpace->DestroyObject(doomed); // resting on others: its touches end
        world.Frame();
        // FNV-1a over the frame's callbacks in order, and over every live body's position,
        // velocity and angle. The first frames' callbacks are kept as they are.
        const std::vector<std::string> log = world.TakeLog();
        uint32_t heard = 2166136261u;
        for (const std::string& line : log)
        {
            if (frame < 3)
                record.push_back(std::to_string(frame) + " " + line);
            for (unsigned char ch : line)
                heard = (heard ^ ch) * 16777619u;
            heard = (heard ^ '\n') * 16777619u;
        }
        uint32_t state = 2166136261u;
        for (GameObject* object : bodies)
        {
            if (frame >= 90 && object == doomed)
                continue;
            const glm::vec3& p = TransformOf(object)->GetWorldPosition();
            const RigidBody* body = BodyOf(object);
            for (float value : {p.x, p.y, body->Velocity.x, body->Velocity.y, TransformOf(object)->GetWorldAngle()})
                state = (state ^ Bits(value)) * 16777619u;
        }
        record.push_back("frame " + std::to_string(frame) + ": " + std::to_string(log.size()) + " callbacks " +
                         Hex(heard) + ", bodies " + Hex(state));
    }
    for (GameObject* object : bodies)
    {
        if (object == doomed)
            continue;
        const glm::vec3& p = TransformOf(object)->GetWorldPosition();
        const RigidBody* body = BodyOf(object);
        record.push_back(object->GetName() + " " + Hex(Bits(p.x)) + " " + Hex(Bits(p.y)) + " " +
                         Hex(Bits(body->Velocity.x)) + " " + Hex(Bits(body->Velocity.y)) + " " +
                         Hex(Bits(TransformOf(object)->GetWorldAngle())));
    }
    CollisionSystem::Instance()->mMinSharedColliders = 1024;
    return record;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
} // namespace

// With and without the active set: the single-thread pass against its record, line by line, so a
// difference names the first frame that changed; the threaded pass gives the same lines.
TEST(CollisionRecordTest, PassRepeatsItsRecord)
{
    ASSERT_TRUE(ThreadPool::Instance()->Start(4));
    const Mode modes[] = {{"single", false, false}, {"threaded", true, false}, {"partitioned", false, true},
                          {"partitioned threaded", true, true}};
    std::string all;
    std::vector<std::vector<std::string>> records;
    for (const Mode& mode : modes)
    {
        records.push_back(RunScene(mode));
        if (!mode.threaded)
            all += std::string("== ") + mode.name + "\n" + Joined(records.back());
    }
    EXPECT_TRUE(records[1] == records[0]) << "threaded differs from single thread";
    EXPECT_TRUE(records[3] == records[2]) << "threaded differs from single thread, partitioned";
    const char* recording = std::getenv("VORLUNE_RECORD_COLLISIONS");
    if (recording && std::string(recording) == "1")
    {
        ASSERT_TRUE(FileSystem::CreateDirectories(kRecordFolder));
        ASSERT_TRUE(FileSystem::WriteFileAtomic(kRecord, all));
        GTEST_SKIP() << "record written to " << kRecord;
    }
    std::vector<std::string> expected;
    ASSERT_TRUE(FileSystem::ReadLines(kRecord, expected)) << kRecord;
    std::vector<std::string> actual;
    size_t start = 0;
    for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        actual.push_back(all.substr(start, end - start));
    ASSERT_GT(actual.size(), 600u);
    for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "first difference at line " << i + 1 << " of " << kRecord;
    EXPECT_EQ(actual.size(), expected.size());
}
