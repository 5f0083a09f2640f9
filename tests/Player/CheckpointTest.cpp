#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/MainEngine.h"
#include "Engine/Resource.h"
#include "Engine/ThreadPool.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/Checkpoint.h"
#include "Game/Player/Health.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/Renderable.h"
#include "Platform/FileSystem.h"
#include "Space/Level.h"
#include "Space/LevelTasks.h"
#include "Space/Scene.h"
#include "Space/SnapshotWriter.h"
#include "Space/Space.h"
#include "Support/PlayerRig.h"
#include "Support/TempDataDir.h"

namespace
{
using json = nlohmann::json;

json Flag(const std::string& objectName, uint32_t uid, float x, float y, float size)
{
    auto component = [&](const std::string& type, uint32_t offset, json fields = json::object()) {
        fields["_type"] = type;
        fields["name"] = type;
        fields["enabled"] = true;
        fields["mUID"] = uid + offset;
        return fields;
    };
    json transform = component("TransformComponent", 1,
                               {{"world_transform", {{"Position", {x, y, 0.0}}, {"Scale", {size, size}}, {"Orientation", 0.0}}}});
    return {{"_type", "GameObject"}, {"name", objectName}, {"enabled", true}, {"mUID", uid}, {"spaceId", 1},
            {"ArchetypeName", ""}, {"deleted", false}, {"tags", json::array()},
            {"components", {transform, component("Checkpoint", 2), component("ParticleEmitter", 3), component("Renderable", 4)}}};
}

// Checkpoints at these places (10 units wide) in the fixture level.
PlayerRig::Edit WithFlags(std::vector<glm::vec2> places)
{
    return [places](json& level) {
        uint32_t uid = 800;
        for (const glm::vec2& place : places)
        {
            level["spaces"][0]["objects"].push_back(Flag("Flag" + std::to_string(uid), uid, place.x, place.y, 10.0f));
            uid += 10;
        }
    };
}

std::vector<Checkpoint*> Flags()
{
    std::vector<Checkpoint*> flags;
    for (GameObject* object : Scene::Instance()->GetFirstSpace()->GetObjects())
        if (auto* checkpoint = object->GetComponent<Checkpoint>())
            flags.push_back(checkpoint);
    return flags;
}

// The checkpoint counter runs on over the whole process: a test counts from where it found it.
struct ResetCheckpoints
{
    // Every stepped engine starts a run, whose checkpoints are numbered from 0.
    const int32_t base = 0;

    ~ResetCheckpoints()
    {
        Checkpoint::sReached = false;
        Checkpoint::sLastNumber = 0;
    }
};
} // namespace

// Two checkpoints under the player in one frame both light up and snapshot; the last one updated
// is the last reached; its snapshot is a level that a respawn loads, where the checkpoints take
// the next numbers and light up again.
TEST(CheckpointTest, TwoInOneFrameAndTheSnapshotLoads)
{
    ResetCheckpoints reset;
    PlayerRig rig(WithFlags({{200.0f, -40.0f}, {205.0f, -40.0f}}));
    ASSERT_TRUE(rig.Started());
    std::vector<Checkpoint*> flags = Flags();
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0]->own_num, reset.base) << "the next of the run";
    EXPECT_EQ(flags[1]->own_num, reset.base + 1);
    EXPECT_FALSE(flags[0]->activated || flags[1]->activated);

    PlayerRig::Machine()->mTransform->SetWorldPosition({200.0f, -40.0f, 0.0f});
    rig.Step(2);
    for (Checkpoint* flag : flags)
    {
        EXPECT_TRUE(flag->activated);
        EXPECT_TRUE(flag->GetOwner()->GetComponent<ParticleEmitter>()->ActiveSystem);
        EXPECT_EQ(dynamic_cast<Renderable*>(flag->GetOwner()->GetComponentByName("Renderable"))->GetColor(),
                  glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    }
    EXPECT_TRUE(Checkpoint::sReached);
    EXPECT_EQ(Checkpoint::sLastNumber, reset.base + 1);
    for (int32_t number : {reset.base, reset.base + 1})
    {
        const std::string path = CheckpointSnapshotPath(number);
        SnapshotWriter::Instance().WaitFor(path);
        std::string text;
        ASSERT_TRUE(FileSystem::ReadFile(path, text)) << path;
        EXPECT_NE(text.find("\n    \""), std::string::npos) << "indented by 4";
        const json level = json::parse(text);
        EXPECT_EQ(level["spaces"].size(), 2u);
    }

    // The glow goes out 2 s after.
    rig.Step(125);
    EXPECT_FALSE(flags[0]->GetOwner()->GetComponent<ParticleEmitter>()->ActiveSystem);

    Checkpoint::Respawn();
    rig.Step(1);
    EXPECT_EQ(Scene::Instance()->GetCurrentLevelPath(), CheckpointSnapshotPath(reset.base + 1));
    flags = Flags();
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0]->own_num, reset.base + 2);
    EXPECT_EQ(flags[1]->own_num, reset.base + 3);
    rig.Step(2);
    EXPECT_NEAR(PlayerRig::PlayerPosition().x, 200.0f, 2.0f) << "where the snapshot was taken";
    EXPECT_TRUE(flags[0]->activated && flags[1]->activated) << "the player stands on them again";
    EXPECT_EQ(Checkpoint::sLastNumber, reset.base + 3);
}

// The heal on reaching: to 100 from above 0, +100 from 0 or below, nothing from 100 or more.
TEST(CheckpointTest, HealRule)
{
    ResetCheckpoints reset;
    struct Case
    {
        float before;
        float after;
    };
    for (const Case& c : std::vector<Case>{{-5.0f, 95.0f}, {0.0f, 100.0f}, {50.0f, 100.0f}, {120.0f, 120.0f}})
    {
        SCOPED_TRACE(c.before);
        PlayerRig rig(WithFlags({{200.0f, -40.0f}}));
        ASSERT_TRUE(rig.Started());
        PlayerRig::PlayerHealth()->mHealth = c.before;
        PlayerRig::Machine()->mTransform->SetWorldPosition({200.0f, -40.0f, 0.0f});
        rig.Step(2);
        ASSERT_TRUE(Flags()[0]->activated);
        EXPECT_FLOAT_EQ(PlayerRig::PlayerHealth()->mHealth, c.after);
    }
}

// The checkpoint meets the player's collision box, not its transform: a box three times the
// player's height reaches a checkpoint above the player's head.
TEST(CheckpointTest, OverlapUsesTheCollisionBox)
{
    ResetCheckpoints reset;
    PlayerRig rig([](json& level) {
        WithFlags({{0.0f, 140.0f}})(level);
        json* player = PlayerRig::FindObject(level, "Player");
        (*PlayerRig::FindComponent(*player, "Collider"))["local_transform"]["Scale"] = {1.0, 3.0};
    });
    ASSERT_TRUE(rig.Started());
    rig.Step(30);
    const glm::vec3 player = PlayerRig::PlayerPosition();
    EXPECT_LT(player.y + 40.0f, 140.0f - 5.0f) << "the transform's own box is below the checkpoint";
    EXPECT_TRUE(Flags()[0]->activated);
}

// A snapshot that cannot be written is reported with its file name; the respawn then restarts the
// current level, saying so once however often it is asked. With none reached it restarts the
// current level too, and the reload numbers the checkpoints on.
TEST(CheckpointTest, UnwritableFolderAndRespawnWithoutSnapshot)
{
    ResetCheckpoints reset;
    PlayerRig rig(WithFlags({{200.0f, -40.0f}, {900.0f, -40.0f}}));
    ASSERT_TRUE(rig.Started());
    Scene* scene = Scene::Instance();
    const std::string current = scene->GetCurrentLevelPath();

    // With none reached.
    Checkpoint::Respawn();
    ASSERT_NE(scene->mNextLevel, nullptr);
    EXPECT_EQ(scene->mNextLevel->GetPath(), current);
    EXPECT_TRUE(scene->mLevelChangeRequested);
    rig.Step(1);
    std::vector<Checkpoint*> flags = Flags();
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0]->own_num, reset.base + 2) << "numbers are never reused";
    EXPECT_EQ(flags[1]->own_num, reset.base + 3);

    // A folder that cannot be made: a file stands where its parent would be.
    rig.Engine().Data().Write("blocker", "x");
    MainEngine::Instance()->mCheckpointFolder = rig.Engine().Data().Root() + "/blocker/VorlunesCheckpoints/";
    PlayerRig::Machine()->mTransform->SetWorldPosition({200.0f, -40.0f, 0.0f});
    rig.Step(2);
    ASSERT_TRUE(flags[0]->activated);
    const std::string snapshot = CheckpointSnapshotPath(reset.base + 2);
    SnapshotWriter::Instance().WaitFor(snapshot);
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("Checkpoint snapshot " + snapshot + " could not be written").size(), 1u);

    for (int i = 0; i < 3; ++i)
    {
        scene->mNextLevel = nullptr;
        Checkpoint::Respawn();
        ASSERT_NE(scene->mNextLevel, nullptr);
        EXPECT_EQ(scene->mNextLevel->GetPath(), current);
    }
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("does not open; restarting").size(), 1u);
    rig.Step(1);
    EXPECT_EQ(scene->GetCurrentLevelPath(), current);
    MainEngine::Instance()->mCheckpointFolder = rig.Engine().Data().Root() + "/Documents/VorlunesCheckpoints/";
}

// Quitting waits for the snapshots being written before it removes the folder.
TEST(CheckpointTest, QuitWaitsForPendingWrites)
{
    ResetCheckpoints reset;
    PlayerRig rig(WithFlags({{200.0f, -40.0f}}));
    ASSERT_TRUE(rig.Started());
    const std::string folder = MainEngine::Instance()->GetCheckpointFolder();
    PlayerRig::Machine()->mTransform->SetWorldPosition({200.0f, -40.0f, 0.0f});
    rig.Step(2);
    ASSERT_TRUE(Flags()[0]->activated);
    MainEngine::Instance()->Quit();
    EXPECT_EQ(SnapshotWriter::Instance().Pending(), 0u);
    EXPECT_FALSE(FileSystem::Exists(folder));
}

// Without a worker the snapshot is written at once, on the calling thread; a wait for a file
// nobody writes returns at once.
TEST(SnapshotWriterTest, WithoutWorkersWritesAtOnce)
{
    TempDataDir dir;
    ASSERT_EQ(ThreadPool::Instance()->WorkerCount(), 0u);
    const std::string path = dir.Root() + "/snap.lvl";
    SnapshotWriter::Instance().Post(path, json{{"spaces", json::array()}, {"name", "x"}});
    EXPECT_EQ(SnapshotWriter::Instance().Pending(), 0u);
    EXPECT_EQ(dir.Read("snap.lvl"), "{\n    \"name\": \"x\",\n    \"spaces\": []\n}");
    SnapshotWriter::Instance().WaitFor(dir.Root() + "/other.lvl");
    SnapshotWriter::Instance().WaitAll();
}
