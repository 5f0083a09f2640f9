#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/FinalBoss/FinalBossManager.h"
#include "Game/FinalBoss/Phase.h"
#include "Game/FinalBoss/Phase_FallingRocks.h"
#include "Game/FinalBoss/Phase_Lasers.h"
#include "Game/FinalBoss/Phase_Plattforms.h"
#include "Game/Player/Health.h"
#include "Game/Player/HoverBoardState.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/MaskRenderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/ShippedLevels.h"
#include "Support/SteppedEngine.h"

namespace fs = std::filesystem;

namespace
{
using namespace ShippedLevels;

std::string ReadGameFile(const std::string& path)
{
    std::ifstream in(fs::path(VORLUNE_SOURCE_DIR) / path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped data set around one shipped level: every file of data/, and the shipped resource
// list loaded at start, as the game has them.
std::unique_ptr<SteppedEngine> ShippedLevel(const std::string& levelFile)
{
    const std::string level = "./data/Levels/" + levelFile;
    SteppedEngine::Extras extras;
    std::istringstream meta(ReadGameFile("data/EditorResources.meta"));
    for (std::string line; std::getline(meta, line);)
        if (!line.empty() && line != level)
            extras.resources.push_back(line);
    const fs::path root(VORLUNE_SOURCE_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root / "data"))
    {
        const std::string path = fs::relative(entry.path(), root).generic_string();
        if (entry.is_regular_file() && path != "data/EditorResources.meta" && path != "data/Settings.txt" &&
            path != level.substr(2))
            extras.gameFiles.push_back(path);
    }
    auto engine = std::make_unique<SteppedEngine>(levelFile, ReadGameFile(level.substr(2)), extras);
    // A small window: the software rasteriser's full-window passes (ten bloom passes a camera)
    // would cost far more than the game's own frame.
    if (engine->Started())
    {
        EXPECT_TRUE(engine->ResizeWindow(160, 90));
        engine->Step(2);
    }
    return engine;
}

std::string CurrentLevel()
{
    return Scene::Instance()->GetCurrentLevelPath();
}

GameObject* Player()
{
    return SteppedEngine::Find("Player");
}

glm::vec3 PositionOf(GameObject* object)
{
    auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    return transform ? transform->GetWorldPosition() : glm::vec3(0.0f);
}

glm::vec3 ScaleOf(GameObject* object)
{
    auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    return transform ? transform->GetWorldScale() : glm::vec3(0.0f);
}

MovementMachine* PlayerMachine()
{
    auto* brain = Player() ? Player()->GetComponent<BrainComponent>() : nullptr;
    return brain ? dynamic_cast<MovementMachine*>(brain->FindMachine("MovementMachine")) : nullptr;
}

std::string PlayerState()
{
    MovementMachine* machine = PlayerMachine();
    return machine ? machine->GetCurrentStateName() : std::string();
}

std::string CameraState()
{
    GameObject* camera = SteppedEngine::Find("Camera");
    auto* brain = camera ? camera->GetComponent<BrainComponent>() : nullptr;
    StateMachine* machine = brain ? brain->FindMachine("CameraMachine") : nullptr;
    return machine ? machine->GetCurrentStateName() : std::string();
}

// The keys held from one frame to the next, sent as real key events when they change.
class Keys
{
public:
    explicit Keys(SteppedEngine& engine) : mEngine(engine) {}
    void Hold(std::set<SDL_Scancode> keys)
    {
        for (SDL_Scancode key : mHeld)
            if (!keys.count(key))
                mEngine.KeyUp(key);
        for (SDL_Scancode key : keys)
            if (!mHeld.count(key))
                mEngine.KeyDown(key);
        mHeld = std::move(keys);
    }
    void Press(SDL_Scancode key)
    {
        Hold({key});
        mEngine.Step();
        Hold({});
        mEngine.Step();
    }

private:
    SteppedEngine& mEngine;
    std::set<SDL_Scancode> mHeld;
};

// A box of the level: the objects named prefix + something, as (centre, size).
struct Box
{
    std::string name;
    glm::vec3 at, size;
    float Left() const { return at.x - size.x * 0.5f; }
    float Top() const { return at.y + size.y * 0.5f; }
    float Bottom() const { return at.y - size.y * 0.5f; }
};

std::vector<Box> BoxesNamed(const std::string& prefix, const std::string& suffix = "")
{
    std::vector<Box> boxes;
    Space* first = Scene::Instance()->GetFirstSpace();
    for (GameObject* object : first ? first->GetObjects() : std::vector<GameObject*>{})
    {
        const std::string& name = object->GetName();
        if (name.rfind(prefix, 0) == 0 && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            boxes.push_back({name, PositionOf(object), ScaleOf(object)});
    }
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.at.x < b.at.x; });
    return boxes;
}
} // namespace

// The whole stretch ridden as tools/levelgen/hoverboard.py tells a script: walk into each launch
// gate, steer through each opening (the centre between a column's two halves), land on each pad,
// and into the exit: no crystal or wall is touched, and the exit loads the final arena.
TEST(FinalLevelsTest, HoverBoardStretchRidesToItsExit)
{
    auto engine = ShippedLevel("HoverBoardLevel.lvl");
    ASSERT_TRUE(engine->Started());
    ASSERT_EQ(CurrentLevel(), kHoverBoard);
    const std::vector<Box> pads = BoxesNamed("Pad");
    const std::vector<Box> lows = BoxesNamed("Column", "Low"), highs = BoxesNamed("Column", "High");
    ASSERT_EQ(pads.size(), 9u);
    ASSERT_EQ(lows.size(), highs.size());
    ASSERT_FALSE(lows.empty());
    auto* flight = dynamic_cast<HoverBoardState*>(PlayerMachine()->FindState("HoverBoardState"));
    ASSERT_NE(flight, nullptr);

    Keys keys(*engine);
    int launches = 0, hits = 0;
    std::set<std::string> cameraStates;
    bool wasFlying = false;
    for (int frame = 0; frame < 60 * 90 && CurrentLevel() == kHoverBoard; ++frame)
    {
        const std::string state = PlayerState();
        // The centre of the player's box (the object stands at its feet).
        const glm::vec3 p = Player()->GetComponent<Collider>()->GetTransform().GetWorldPosition();
        const bool onBoard = state.rfind("HoverBoard", 0) == 0;
        if (state == "HoverBoardEntryState" && !wasFlying)
            ++launches;
        wasFlying = onBoard;
        if (flight->mHazardHit || flight->mBouncing)
            ++hits;
        cameraStates.insert(CameraState());
        if (!onBoard)
            keys.Hold({SDL_SCANCODE_D});
        else if (state != "HoverBoardState")
            keys.Hold({});
        else
        {
            const Box* pad = nullptr;
            for (const Box& candidate : pads)
                if (candidate.Left() > p.x && !pad)
                    pad = &candidate;
            float aim = pad ? pad->Top() + 130.0f : p.y;
            for (size_t i = 0; i < lows.size(); ++i)
                if (lows[i].at.x + 80.0f > p.x)
                {
                    if (!pad || lows[i].at.x < pad->Left())
                        aim = (lows[i].Top() + highs[i].Bottom()) * 0.5f;
                    break;
                }
            if (p.y < aim - 40.0f)
                keys.Hold({SDL_SCANCODE_W});
            else if (p.y > aim + 40.0f)
                keys.Hold({SDL_SCANCODE_S});
            else
                keys.Hold({});
        }
        engine->Step();
    }
    keys.Hold({});
    EXPECT_EQ(CurrentLevel(), kFinalArena) << "the player stopped at " << PositionOf(Player()).x << ", "
                                           << PositionOf(Player()).y << " in " << PlayerState();
    EXPECT_EQ(launches, 8) << "one launch from every pad but the last";
    EXPECT_EQ(hits, 0) << "frames the board spent blinking after a crystal or a wall";
    EXPECT_TRUE(cameraStates.count("CameraHoverboardState"));
}

// The shipped final arena fought through as tools/levelgen/finalarena.py tells a script: the
// player (immortal through the cheat) walks into the centre, every wave is beaten by taking its
// enemies' health, each phase's hazard runs while it is the running one, the liquids drain between
// phases, the boss dies and the credits follow; the credits go back to the main menu on Space.
TEST(FinalLevelsTest, FinalArenaFightRunsItsPhasesToTheCredits)
{
    auto engine = ShippedLevel("FinalArena.lvl");
    ASSERT_TRUE(engine->Started());
    ASSERT_EQ(CurrentLevel(), kFinalArena);
    Keys keys(*engine);
    keys.Hold({SDL_SCANCODE_LCTRL});
    engine->Step();
    keys.Hold({SDL_SCANCODE_LCTRL, SDL_SCANCODE_I});
    engine->Step();
    keys.Hold({});
    engine->Step();
    ASSERT_FALSE(Player()->GetComponent<Health>()->can_get_damaged) << "LCtrl+I made the player immortal";

    GameObject* bossObject = SteppedEngine::Find("FinalBoss");
    ASSERT_NE(bossObject, nullptr);
    FinalBossManager* boss = bossObject->GetComponent<FinalBossManager>();
    ASSERT_EQ(boss->mPhases.size(), 4u);
    SkeletonRenderable* figure = SteppedEngine::Find("FinalBossAnim")->GetComponent<SkeletonRenderable>();
    EXPECT_EQ(figure->GetCurrentAnimationName(), "Final_Boss_Idle");

    for (int frame = 0; frame < 600 && !boss->mFightStarted; ++frame)
    {
        keys.Hold({SDL_SCANCODE_D});
        engine->Step();
    }
    keys.Hold({});
    ASSERT_TRUE(boss->mFightStarted) << "the player walked into the centre block";

    // What each phase showed while it ran.
    struct Seen
    {
        int waves = 0;
        int enemies = 0;
        bool hazard = false;
    };
    std::vector<Seen> seen(boss->mPhases.size());
    std::vector<int> order;
    bool deathPlayed = false;
    const float leftStart = boss->mLeftLiquid->mMaskTransform.mPosition.y;
    const float rightStart = boss->mRightLiquid->mMaskTransform.mPosition.y;
    float left = leftStart, right = rightStart;
    int frame = 0;
    // The manager goes with the level: it is read only while the arena is the current level.
    for (; frame < 60 * 120 && CurrentLevel() == kFinalArena; ++frame)
    {
        const int index = boss->mPhaseIndex;
        if (order.empty() || order.back() != index)
            order.push_back(index);
        Phase* phase = boss->GetRunningPhase();
        if (phase && !boss->mTransitionActive)
        {
            Seen& s = seen[static_cast<size_t>(index)];
            // A hazard phase is fought only once its hazard has shown.
            const bool fight = index == 0 || s.hazard;
            for (auto* list : {&phase->mTurretEnemies, &phase->mBasicEnemies, &phase->mChargerEnemies})
                for (const Phase::WaveEnemy& enemy : *list)
                {
                    GameObject* object = enemy.object.In(boss->GetSpace());
                    auto* health = object ? object->GetComponent<Health>() : nullptr;
                    if (fight && enemy.wave == phase->mCurrentWave && object && object->IsEnabled() && health &&
                        health->mHealth > 0.0f)
                    {
                        health->mHealth = 0.0f;
                        ++s.enemies;
                    }
                }
            s.waves = std::max(s.waves, phase->mCurrentWave + 1);
            auto enabled = [&](const HeldObject& held) {
                GameObject* object = held.In(boss->GetSpace());
                return object && object->IsEnabled();
            };
            if (auto* spikes = dynamic_cast<Phase_Plattforms*>(phase))
                for (const HeldObject& spike : spikes->mSpikes)
                    s.hazard |= enabled(spike) && spikes->mCycleRunning && !spikes->mWarning;
            if (auto* rocks = dynamic_cast<Phase_FallingRocks*>(phase))
                for (const HeldObject& rock : rocks->mRocks)
                    s.hazard |= enabled(rock);
            if (auto* lasers = dynamic_cast<Phase_Lasers*>(phase))
                for (const HeldObject& beam : lasers->mBeams)
                    s.hazard |= enabled(beam) && ScaleOf(beam.In(boss->GetSpace())).x > 30.0f;
        }
        deathPlayed |= figure->GetCurrentAnimationName() == "Final_Boss_Death";
        if (boss->mTransitionActive)
        {
            EXPECT_FLOAT_EQ(Player()->GetComponent<Health>()->mHealth, 100.0f);
        }
        left = boss->mLeftLiquid->mMaskTransform.mPosition.y;
        right = boss->mRightLiquid->mMaskTransform.mPosition.y;
        engine->Step();
    }
    // The level switch happens at the end of the frame that ended the fight.
    ASSERT_EQ(CurrentLevel(), kCredits) << "after " << frame << " frames: phase " << boss->mPhaseIndex << ", wave "
                                         << (boss->GetRunningPhase() ? boss->GetRunningPhase()->mCurrentWave : -1)
                                         << ", stage " << (boss->GetRunningPhase() ? int(boss->GetRunningPhase()->mStage) : -1)
                                         << ", transition " << boss->mTransitionActive << boss->mTransitionDone;
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    const int waves[] = {2, 2, 2, 3};
    const int enemies[] = {4, 5, 5, 8};
    for (size_t i = 0; i < seen.size(); ++i)
    {
        SCOPED_TRACE("phase " + std::to_string(i));
        EXPECT_EQ(seen[i].waves, waves[i]);
        EXPECT_EQ(seen[i].enemies, enemies[i]) << "every enemy of every wave came out to be beaten";
        EXPECT_EQ(seen[i].hazard, i > 0) << "spikes, rocks and lasers in phases 1, 2, 3";
    }
    EXPECT_TRUE(deathPlayed);
    // Each drain stops within 2 of its target, and the second one starts from where the first stopped.
    EXPECT_NEAR(left, leftStart - 550.0f, 4.0f);
    EXPECT_NEAR(right, rightStart - 550.0f, 4.0f);

    engine->Step(30);
    EXPECT_EQ(CurrentLevel(), kCredits) << "the credits wait for a confirm press";
    keys.Press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(CurrentLevel(), kMainMenu);
}
