#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Game/ArenaManager/ArenaManager.h"
#include "Game/ArenaManager/TriggerArena.h"
#include "Game/Player/Cheats.h"
#include "Game/Player/Checkpoint.h"
#include "Game/Player/Health.h"
#include "Game/Player/MovementMachine.h"
#include "Platform/FileSystem.h"
#include "Space/LevelTasks.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/ArenaFighter.h"
#include "Support/PlayerRig.h"
#include "Support/ShippedLevels.h"
#include "Support/SteppedEngine.h"

namespace fs = std::filesystem;

namespace
{
constexpr const char* kLevel = ShippedLevels::kCity;
constexpr const char* kLevelFile = "data/Levels/CityLevel.lvl";

std::string SourceFile(const std::string& path)
{
    std::string text;
    FileSystem::ReadFile((fs::path(VORLUNE_SOURCE_DIR) / path).string(), text);
    return text;
}

// The shipped data set around the shipped level: every file, and the shipped resource list.
SteppedEngine::Extras ShippedData()
{
    SteppedEngine::Extras extras;
    const fs::path root(VORLUNE_SOURCE_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root / "data"))
    {
        const std::string file = fs::relative(entry.path(), root).string();
        if (entry.is_regular_file() && file != "data/EditorResources.meta" && file != "data/Settings.txt" &&
            file != kLevelFile)
            extras.gameFiles.push_back(file);
    }
    const std::string meta = SourceFile("data/EditorResources.meta");
    size_t start = 0;
    for (size_t end; (end = meta.find('\n', start)) != std::string::npos; start = end + 1)
        if (const std::string line = meta.substr(start, end - start); !line.empty() && line != kLevel)
            extras.resources.push_back(line);
    return extras;
}

GameObject* Player()
{
    return SteppedEngine::Find("Player");
}

glm::vec2 PositionOf(const GameObject* object)
{
    const auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    return transform ? glm::vec2(transform->GetWorldPosition()) : glm::vec2(-1e9f);
}

// The ArenaBlock locks the arena spawned.
std::vector<GameObject*> Locks()
{
    return Scene::Instance()->GetFirstSpace()->FindObjectsByArchetype(TriggerArena::kLockArchetype);
}

class CityLevel : public ::testing::Test
{
protected:
    void Press(SDL_Scancode key, int frames = 2)
    {
        mEngine.KeyDown(key);
        mEngine.Step(1);
        mEngine.KeyUp(key);
        mEngine.Step(frames);
    }

    // LCtrl+I, Ctrl held from the frame before.
    void ToggleImmortality()
    {
        mEngine.KeyDown(SDL_SCANCODE_LCTRL);
        mEngine.Step(2);
        Press(SDL_SCANCODE_I);
        mEngine.KeyUp(SDL_SCANCODE_LCTRL);
        mEngine.Step(1);
    }

    // Goes for the nearest enemy of the arena and swings at it while it is in reach in front,
    // until the arena ends or the frames run out.
    void FightArena(const ArenaManager* arena, int maxFrames)
    {
        ArenaFighter fighter;
        InputFrame input;
        for (int frame = 0; frame < maxFrames && SteppedEngine::Find("ArenaManager"); ++frame)
        {
            if (!fighter.NextFrame(arena->GetEnemies(), input))
                break;
            mEngine.Hold(input);
            mEngine.Step(1);
        }
        mEngine.Release();
        mEngine.Step(2);
    }

    SteppedEngine mEngine{"CityLevel.lvl", SourceFile(kLevelFile), ShippedData()};
};

struct ResetCheckpoints
{
    ~ResetCheckpoints()
    {
        Checkpoint::sReached = false;
        Checkpoint::sLastNumber = 0;
    }
};
} // namespace

// The shipped city as the playthrough crosses it: teleported into the arena the player is locked
// in; beating its enemies with real attacks opens it; the checkpoint at teleport 1 is reached;
// killed, the player comes back at the checkpoint in a level where the arena stays beaten.
TEST_F(CityLevel, ArenaLocksAndOpensCheckpointRespawns)
{
    ResetCheckpoints reset;
    ASSERT_TRUE(mEngine.Started());
    ASSERT_EQ(Scene::Instance()->GetCurrentLevelPath(), kLevel);
    // A small window: every frame with the glowing HUD is a full bloom, paid per pixel, and
    // nothing here looks at pixels.
    Window::Instance()->ChangeResolution(160.0f, 90.0f);
    mEngine.Step(10);
    ASSERT_NE(Player(), nullptr);
    auto* cheats = Player()->GetComponent<Cheats>();
    ASSERT_NE(cheats, nullptr);
    ToggleImmortality();
    ASSERT_TRUE(cheats->Inmortal);

    // The arena, open until the player touches its trigger.
    GameObject* trigger = SteppedEngine::Find("ArenaTrigger");
    GameObject* managerObject = SteppedEngine::Find("ArenaManager");
    ASSERT_TRUE(trigger && managerObject);
    const auto* arena = managerObject->GetComponent<ArenaManager>();
    ASSERT_EQ(arena->GetEnemyCount(), 2u);
    ASSERT_EQ(Locks().size(), 2u);
    for (GameObject* lock : Locks())
        EXPECT_FALSE(lock->IsEnabled());

    Press(SDL_SCANCODE_2, 10);
    EXPECT_NEAR(PositionOf(Player()).x, 19065.0f, 60.0f);
    for (GameObject* lock : Locks())
        EXPECT_TRUE(lock->IsEnabled()) << "locked at the touch of the trigger";
    const float leftLock = std::min(PositionOf(Locks()[0]).x, PositionOf(Locks()[1]).x);
    const float rightLock = std::max(PositionOf(Locks()[0]).x, PositionOf(Locks()[1]).x);

    FightArena(arena, 60 * 12);
    EXPECT_EQ(SteppedEngine::Find("ArenaManager"), nullptr) << "the arena ended";
    EXPECT_EQ(SteppedEngine::Find("ArenaTrigger"), nullptr);
    for (GameObject* lock : Locks())
        EXPECT_FALSE(lock->IsEnabled()) << "open again";
    const float x = PositionOf(Player()).x;
    EXPECT_TRUE(x > leftLock && x < rightLock) << "the fight stayed between the locks: " << x;

    // The checkpoint at teleport 1.
    Press(SDL_SCANCODE_1, 5);
    GameObject* flag = SteppedEngine::Find("Checkpoint1");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->GetComponent<Checkpoint>()->activated);
    EXPECT_TRUE(Checkpoint::sReached);
    const std::string snapshot = CheckpointSnapshotPath(Checkpoint::sLastNumber);

    // Killed there (the immortality off first), the level comes back from the checkpoint.
    ToggleImmortality();
    ASSERT_FALSE(cheats->Inmortal);
    Player()->GetComponent<Health>()->Damage(1000.0f);
    ASSERT_TRUE(mEngine.StepUntil([&] { return Scene::Instance()->GetCurrentLevelPath() == snapshot; }, 600,
                                  "the checkpoint snapshot " + snapshot + " in play"))
        << Scene::Instance()->GetCurrentLevelPath();
    mEngine.Step(5);
    ASSERT_NE(Player(), nullptr);
    EXPECT_NEAR(PositionOf(Player()).x, 14780.0f, 60.0f);
    EXPECT_NEAR(PositionOf(Player()).y, 974.0f, 60.0f);
    EXPECT_GT(Player()->GetComponent<Health>()->mHealth, 0.0f);
    EXPECT_EQ(SteppedEngine::Find("ArenaManager"), nullptr) << "the beaten arena stays beaten";
    EXPECT_NE(SteppedEngine::Find("ExitToNext"), nullptr);
}
