#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ArenaLevel.h"
#include "Core/GameObject.h"
#include "Engine/State.h"
#include "Engine/TransformComponent.h"
#include "Game/ArenaManager/ArenaManager.h"
#include "Game/ArenaManager/TriggerArena.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/FinalBoss/FinalBossManager.h"
#include "Game/FinalBoss/Phase.h"
#include "Game/FinalBoss/Phase_FallingRocks.h"
#include "Game/FinalBoss/Phase_Lasers.h"
#include "Game/FinalBoss/Phase_Plattforms.h"
#include "Game/Player/Checkpoint.h"
#include "Game/Player/Health.h"
#include "Graphics/MaskRenderable.h"
#include "Physics/Collider.h"
#include "Platform/FileSystem.h"
#include "Platform/Random.h"
#include "PropsLevel.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
using Json = nlohmann::json;
using A = ArenaLevel;
using P = PropsLevel;
// A power of two, so the timers add up exactly.
constexpr double kFrame = 1.0 / 64.0;
constexpr glm::vec3 kCentre{100, 300, 0};
constexpr glm::vec2 kAway{5000, 5000};

Json PhaseOf(const std::string& mname, Json keys = Json::object())
{
    keys["mname"] = mname;
    return keys;
}

// Wave entries: "<kind>_wave" + i for each wave number, with the count.
void AddWaves(Json& phase, const char* kind, const std::vector<int>& waves)
{
    phase[std::string("number_of_") + kind + "s"] = waves.size();
    for (size_t i = 0; i < waves.size(); ++i)
        phase[std::string(kind) + "_wave" + std::to_string(i)] = {{"wave", waves[i]}};
}

Json BossKeys(const std::vector<Json>& phases, const std::vector<glm::vec3>& platforms,
              const std::vector<glm::vec3>& floor)
{
    Json keys = {{"_type", "FinalBossManager"}, {"number_of_phases", phases.size()}};
    for (size_t i = 0; i < phases.size(); ++i)
        keys["phase" + std::to_string(i)] = phases[i];
    keys["number_of_plattforms"] = platforms.size();
    for (size_t i = 0; i < platforms.size(); ++i)
        keys["world_transform" + std::to_string(i)] = {{"Position", {platforms[i].x, platforms[i].y, platforms[i].z}}};
    keys["number_of_floor_spawners"] = floor.size();
    for (size_t i = 0; i < floor.size(); ++i)
        keys["floor_transform" + std::to_string(i)] = {{"Position", {floor[i].x, floor[i].y, floor[i].z}}};
    return keys;
}

Json Liquid(const std::string& name, float level)
{
    Json mask = P::Component("MaskRenderable", {{"mask_transform", {{"Position", {0.0, level, 0.0}}, {"Scale", {10.0, 10.0}}, {"Orientation", 0.0}}}});
    return P::Object(name, {P::Transform({0, 0, 0}, {10, 10}), mask});
}

const std::vector<glm::vec3> kPlatforms = {{-200, 50, 3}, {0, 150, 3}, {200, 50, 3}};
const std::vector<glm::vec3> kFloor = {{-300, -100, 0}, {300, -100, 0}};

// The boss arena in the stepped engine, with the liquids at 500 and a credits level to go to.
class BossFight
{
public:
    // Changes the level's objects and the extra files before the engine starts.
    using Edit = std::function<void(std::vector<Json>& objects, SteppedEngine::Extras& extras)>;

    explicit BossFight(const Json& keys, bool withLiquids = true, bool withCamera = true, const Edit& edit = {})
    {
        std::vector<Json> objects = {A::Player(kAway, 30.0f),
                                     P::Object("Boss", {P::Transform(kCentre, {10, 10}), keys})};
        if (withCamera)
            objects.push_back(A::Camera());
        if (withLiquids)
        {
            objects.push_back(Liquid("LeftLiquid", 500));
            objects.push_back(Liquid("RightLiquid", 500));
        }
        SteppedEngine::Extras extras = A::Archetypes(true, true);
        extras.files.push_back({"data/Levels/Credits.lvl", P::Level({P::Object("Credits", {P::Transform({0, 0, 0}, {1, 1})})})});
        if (edit)
            edit(objects, extras);
        mEngine = std::make_unique<SteppedEngine>("BossArena.lvl", P::Level(objects), extras);
        mEngine->Step(1, kFrame);
    }

    bool Started() const { return mEngine->Started(); }
    void Step(int frames = 1) { mEngine->Step(frames, kFrame); }
    // Steps until the condition holds; the frames it took, or -1 past the limit.
    template <class F>
    int StepUntil(F condition, int limit = 2000)
    {
        for (int frames = 1; frames <= limit; ++frames)
        {
            Step();
            if (condition())
                return frames;
        }
        return -1;
    }
    static FinalBossManager* Manager()
    {
        GameObject* boss = A::Find("Boss");
        return boss ? boss->GetComponent<FinalBossManager>() : nullptr;
    }
    static Phase* PhaseAt(size_t i) { return Manager()->mPhases[i].get(); }
    static void Touch() { A::MoveTo("Player", {kCentre.x, 0, 0}); }
    static void SetLevel(const std::string& liquid, float level)
    {
        A::Find(liquid)->GetComponent<MaskRenderable>()->mMaskTransform.mPosition.y = level;
    }
    static float Level(const std::string& liquid) { return A::Find(liquid)->GetComponent<MaskRenderable>()->mMaskTransform.mPosition.y; }
    // Beaten: no health left, and put away as its death would.
    static void Kill(GameObject* enemy, float health = 0.0f)
    {
        A::HealthOf(enemy)->mHealth = health;
        enemy->SetEnabled(false);
    }
    // The objects made from the archetype that stand enabled.
    static std::vector<GameObject*> Enabled(const std::string& archetype)
    {
        std::vector<GameObject*> enabled;
        for (GameObject* object : A::OfArchetype(archetype))
            if (object->IsEnabled())
                enabled.push_back(object);
        return enabled;
    }

private:
    std::unique_ptr<SteppedEngine> mEngine;
};

bool CreditsRequested()
{
    return Scene::Instance()->GetCurrentLevelPath() == FinalBossManager::kCreditsLevel;
}
} // namespace

// The arena at start: side walls at the centre's x -/+ half of xScale, the centre block between
// them, all at height and depth 0; the walls disabled, the centre block ignoring its contacts;
// the platforms at depth 15; a position short of numbers keeps its place.
TEST(FinalBoss, BuildsItsArena)
{
    Json keys = BossKeys({}, {{-200, 50, 3}, {0, 150, 3}}, {});
    keys["number_of_plattforms"] = 3;
    keys["world_transform2"] = {{"Position", {7}}};
    BossFight fight(keys);
    ASSERT_TRUE(fight.Started());
    FinalBossManager* manager = BossFight::Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(A::PositionOf(manager->GetLeftBlock()), glm::vec3(-400, 0, 0));
    EXPECT_EQ(A::PositionOf(manager->GetRightBlock()), glm::vec3(600, 0, 0));
    EXPECT_EQ(A::PositionOf(manager->GetCentreBlock()), glm::vec3(100, 0, 0));
    EXPECT_FALSE(manager->GetLeftBlock()->IsEnabled());
    EXPECT_FALSE(manager->GetRightBlock()->IsEnabled());
    EXPECT_TRUE(manager->GetCentreBlock()->GetComponent<Collider>()->IsIgnored());
    EXPECT_EQ(manager->mPhaseIndex, -1);
    std::vector<glm::vec3> platforms;
    for (GameObject* platform : A::OfArchetype("Plattform"))
        platforms.push_back(A::PositionOf(platform));
    EXPECT_EQ(platforms, (std::vector<glm::vec3>{{-200, 50, 15}, {0, 150, 15}, {7, 0, 15}}));
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("world_transform2").size(), 1u);
}

// Without phases the first touch ends the fight: the camera back to following, blocks and the
// manager's object gone, the credits level loaded, the checkpoint flag cleared, no drain. Boxes
// touching only at their corners count.
TEST(FinalBoss, NoPhasesEndsOnTheFirstTouch)
{
    BossFight fight(BossKeys({}, kPlatforms, {}));
    ASSERT_TRUE(fight.Started());
    Checkpoint::sReached = true;
    // 40 x 80 against 20 x 200: corners meet at 30 and 140 apart.
    A::MoveTo("Player", {kCentre.x + 30.5f, 140, 0});
    fight.Step(2);
    ASSERT_NE(BossFight::Manager(), nullptr);
    EXPECT_FALSE(BossFight::Manager()->mFightStarted);
    A::MoveTo("Player", {kCentre.x + 30, 140, 0});
    EXPECT_GT(fight.StepUntil([] { return CreditsRequested(); }, 30), 0);
    EXPECT_FALSE(Checkpoint::sReached);
    EXPECT_EQ(A::Find("Boss"), nullptr);
    EXPECT_TRUE(A::OfArchetype("ArenaBlock").empty());
    EXPECT_TRUE(SteppedEngine::ConsoleLinesWith("no liquid").empty());
}

// Phases to the credits: after each one the player's health is 100, a type 0 shake of 5 s that
// keeps its position starts, and the left liquid drains 250 then 300 at 1 % a frame to within 2.0
// of its target (about 480 frames for 250); the next phase starts the frame after.
TEST(FinalBoss, PhasesRunToTheCreditsThroughTheDrains)
{
    BossFight fight(BossKeys({PhaseOf("Basic Phase"), PhaseOf("Basic Phase")}, kPlatforms, kFloor));
    ASSERT_TRUE(fight.Started());
    BossFight::Touch();
    ASSERT_GT(fight.StepUntil([] { return BossFight::Manager()->mFightStarted; }, 10), 0);
    EXPECT_TRUE(BossFight::Manager()->GetLeftBlock()->IsEnabled());
    EXPECT_EQ(BossFight::Manager()->mPhaseIndex, 0);
    A::MoveTo("Player", {kAway, 0});

    const float drains[] = {250.0f, 300.0f};
    float level = 500.0f;
    for (int phase = 0; phase < 2; ++phase)
    {
        SCOPED_TRACE(phase);
        A::HealthOf(A::Find("Player"))->mHealth = 30.0f;
        // An empty wave: laid out, warned for a second, over.
        ASSERT_GT(fight.StepUntil([] { return BossFight::Manager()->mTransitionActive; }, 200), 0);
        EXPECT_EQ(A::HealthOf(A::Find("Player"))->mHealth, 100.0f);
        EXPECT_FLOAT_EQ(BossFight::Manager()->mTargetLevel, level - drains[phase]);
        fight.Step();
        CameraMachine* machine = FindCameraMachine(A::Find("Camera"));
        ASSERT_EQ(machine->mEffects.size(), 1u);
        EXPECT_EQ(machine->mEffects[0].mType, CameraEffect::kShake);
        EXPECT_FLOAT_EQ(machine->mEffects[0].mDuration, 5.0f);
        EXPECT_FLOAT_EQ(machine->mEffects[0].mIntensity, 2.0f);
        EXPECT_TRUE(machine->mEffects[0].mKeepPosition);
        EXPECT_FLOAT_EQ(BossFight::Level("LeftLiquid"), static_cast<float>(level * 0.99 + (level - drains[phase]) * 0.01));
        if (phase == 1)
        {
            // The full drain was counted after the first phase: bring this one near its end.
            BossFight::SetLevel("LeftLiquid", BossFight::Manager()->mTargetLevel + 2.5f);
        }
        const int frames = fight.StepUntil([] { return BossFight::Manager()->mTransitionDone; }, 1000) + 1;
        if (phase == 0)
        {
            EXPECT_NEAR(frames, std::ceil(std::log(drains[phase] / 2.0) / -std::log(0.99)), 1.0);
        }
        level = BossFight::Level("LeftLiquid");
        EXPECT_LT(std::fabs(level - BossFight::Manager()->mTargetLevel), 2.0f);
        EXPECT_EQ(BossFight::Level("RightLiquid"), 500.0f);
        if (phase == 0)
        {
            fight.Step();
            EXPECT_EQ(BossFight::Manager()->mPhaseIndex, 1);
            EXPECT_FALSE(BossFight::Manager()->mTransitionActive);
        }
    }
    EXPECT_GT(fight.StepUntil([] { return CreditsRequested(); }, 10), 0);
}

// A missing liquid or camera at a phase's end skips that step (the drain is done at once) and the
// fight goes on.
TEST(FinalBoss, MissingLiquidAndCameraDoNotStopTheFight)
{
    for (bool withCamera : {true, false})
    {
        SCOPED_TRACE(withCamera);
        BossFight fight(BossKeys({PhaseOf("Basic Phase"), PhaseOf("Basic Phase")}, kPlatforms, kFloor), false, withCamera);
        ASSERT_TRUE(fight.Started());
        BossFight::Touch();
        EXPECT_GT(fight.StepUntil([] { return CreditsRequested(); }, 400), 0);
        EXPECT_FALSE(SteppedEngine::ConsoleLinesWith("no liquid").empty());
    }
}

// The waves of a phase: all enemies made disabled at start; each wave laid out with its markers,
// warned for a second, placed (turrets 25 under their marker on the platform posts, the others on
// a floor spawner) and fought until none of its enemies has health above 0; enemies of waves
// outside 0 .. last never fight.
TEST(FinalBoss, WavesRunInOrder)
{
    Json phase = PhaseOf("Basic Phase", {{"number_of_waves", 2}});
    AddWaves(phase, "turret", {0, 0, 0, 0});
    AddWaves(phase, "basic", {0, 0, 0, 2, 5, -1});
    AddWaves(phase, "charger", {2});
    BossFight fight(BossKeys({phase}, kPlatforms, kFloor));
    ASSERT_TRUE(fight.Started());
    Phase* p = BossFight::PhaseAt(0);
    EXPECT_EQ(p->mTurretEnemies.size(), 4u);
    EXPECT_EQ(p->mBasicEnemies.size(), 6u);
    EXPECT_EQ(p->mChargerEnemies.size(), 1u);
    EXPECT_EQ(p->mMarkers.size(), kFloor.size() + 3);
    EXPECT_TRUE(BossFight::Enabled("Basic_Enemy").empty());
    EXPECT_TRUE(BossFight::Enabled("Turret_Enemy").empty());

    BossFight::Touch();
    EXPECT_GT(fight.StepUntil([&] { return p->mStage == 1; }, 5), 0);
    A::MoveTo("Player", {kAway, 0});
    // Laid out: seven markers wanted, five in the pool.
    EXPECT_EQ(p->mMarkersInUse, 5);
    EXPECT_EQ(BossFight::Enabled("Exclamation").size(), 5u);
    EXPECT_EQ(p->mSpawnPoints.size(), 7u);
    // One second of warning, then placed.
    const int warned = fight.StepUntil([&] { return p->mStage == 0; });
    EXPECT_EQ(warned, 66);
    EXPECT_TRUE(BossFight::Enabled("Exclamation").empty());
    std::vector<glm::vec3> turrets;
    for (GameObject* turret : BossFight::Enabled("Turret_Enemy"))
        turrets.push_back(A::PositionOf(turret));
    EXPECT_EQ(turrets, (std::vector<glm::vec3>{{-200, 75, 3}, {0, 175, 3}, {200, 75, 3}, {200, 75, 3}}));
    const std::vector<GameObject*> basics = BossFight::Enabled("Basic_Enemy");
    ASSERT_EQ(basics.size(), 3u);
    for (GameObject* basic : basics)
        EXPECT_TRUE(A::PositionOf(basic) == kFloor[0] || A::PositionOf(basic) == kFloor[1]);

    // Two dead entries next to each other, one living after them: the wave goes on.
    for (GameObject* turret : BossFight::Enabled("Turret_Enemy"))
        BossFight::Kill(turret);
    fight.Step();
    EXPECT_TRUE(p->mTurretEnemies.empty());
    BossFight::Kill(basics[0]);
    BossFight::Kill(basics[1], -3.0f);
    fight.Step(3);
    EXPECT_EQ(p->mCurrentWave, 0);
    EXPECT_EQ(p->mBasicEnemies.size(), 4u);
    // Exactly 0 is dead.
    BossFight::Kill(basics[2]);
    fight.Step();
    EXPECT_EQ(p->mCurrentWave, 1);
    EXPECT_TRUE(p->mWaveStarting);
    // Wave 1 is empty: warned, then over in the frame after.
    EXPECT_EQ(fight.StepUntil([&] { return p->mCurrentWave == 2; }), 68);
    // Wave 2: one basic and the charger.
    fight.StepUntil([&] { return p->mStage == 0 && !p->mWaveStarting; });
    EXPECT_EQ(BossFight::Enabled("Basic_Enemy").size(), 1u);
    EXPECT_EQ(BossFight::Enabled("Charger_Enemy").size(), 1u);
    BossFight::Kill(BossFight::Enabled("Basic_Enemy")[0]);
    BossFight::Kill(BossFight::Enabled("Charger_Enemy")[0]);
    fight.Step();
    EXPECT_TRUE(p->mFinished);
    // Waves 5 and -1 never fought; still there, disabled, until the clean-up.
    EXPECT_EQ(p->mBasicEnemies.size(), 2u);
    EXPECT_EQ(A::OfArchetype("Basic_Enemy").size(), 6u);
    EXPECT_TRUE(BossFight::Enabled("Basic_Enemy").empty());
}

// Lay-out fall-backs: without a floor spawner the enemies stand at the arena centre (one console
// line); with two platforms the third turret post is the last platform; without any, the centre.
TEST(FinalBoss, LayOutFallBacks)
{
    struct Case
    {
        std::vector<glm::vec3> platforms;
        std::vector<glm::vec3> turrets;
    };
    const std::vector<Case> cases = {
        {{{-200, 50, 3}, {0, 150, 3}}, {{-200, 75, 3}, {0, 175, 3}, {0, 175, 3}}},
        {{}, {{100, 325, 0}, {100, 325, 0}, {100, 325, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.platforms.size());
        Json phase = PhaseOf("Basic Phase");
        AddWaves(phase, "turret", {0, 0, 0});
        AddWaves(phase, "basic", {0});
        BossFight fight(BossKeys({phase}, c.platforms, {}));
        ASSERT_TRUE(fight.Started());
        BossFight::Touch();
        Phase* p = BossFight::PhaseAt(0);
        fight.StepUntil([&] { return p->mStage == 0 && !p->mWaveStarting; });
        std::vector<glm::vec3> turrets;
        for (GameObject* turret : BossFight::Enabled("Turret_Enemy"))
            turrets.push_back(A::PositionOf(turret));
        EXPECT_EQ(turrets, c.turrets);
        ASSERT_EQ(BossFight::Enabled("Basic_Enemy").size(), 1u);
        EXPECT_EQ(A::PositionOf(BossFight::Enabled("Basic_Enemy")[0]), kCentre);
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith("no floor spawner").size(), 1u);
    }
}

// The spike cycle: Start shows every spike and the first idle step hides them; after the interval
// a random platform (the generator's draw) is warned with the spike hidden and pushing; then the
// spike rises by its height with 0.2 / 0.8 smoothing, sinks back and snaps to its platform.
TEST(FinalBoss, SpikeCycle)
{
    BossFight fight(BossKeys({PhaseOf("Plattforms Phase", {{"number_between_spikes", 0.25}, {"advise_time", 0.5}})},
                             kPlatforms, kFloor));
    ASSERT_TRUE(fight.Started());
    auto* p = dynamic_cast<Phase_Plattforms*>(BossFight::PhaseAt(0));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->mSpikes.size(), 3u);
    std::vector<glm::vec3> spikes;
    for (GameObject* spike : A::OfArchetype("Spike"))
        spikes.push_back(A::PositionOf(spike));
    EXPECT_EQ(spikes, (std::vector<glm::vec3>{{-200, 50, 14}, {0, 150, 14}, {200, 50, 14}}));
    p->Start();
    EXPECT_EQ(BossFight::Enabled("Spike").size(), 3u);
    p->Update();
    EXPECT_TRUE(BossFight::Enabled("Spike").empty());

    Random::Seed(42);
    const int chosen = [] { Random::Seed(42); return Random::Next() % 3; }();
    Random::Seed(42);
    // 0.25 s of interval: 16 adds, then the 17th is over it.
    int frames = 0;
    while (!p->mCycleRunning && frames < 100)
    {
        p->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 17);
    EXPECT_EQ(p->mChosenPlatform, chosen);
    GameObject* spike = A::OfArchetype("Spike")[static_cast<size_t>(chosen)];
    EXPECT_FALSE(spike->IsEnabled());
    EXPECT_FALSE(spike->GetComponent<Collider>()->IsIgnored());
    EXPECT_EQ(BossFight::Enabled("Exclamation").size(), 1u);
    const glm::vec3 rest = kPlatforms[static_cast<size_t>(chosen)];
    EXPECT_EQ(p->mSpikeTarget, glm::vec3(rest.x, rest.y + 30, rest.z));

    while (p->mWarning)
        p->Update();
    EXPECT_TRUE(spike->IsEnabled());
    EXPECT_TRUE(BossFight::Enabled("Exclamation").empty());
    const glm::vec3 before = A::PositionOf(spike);
    p->Update();
    EXPECT_FLOAT_EQ(A::PositionOf(spike).y, static_cast<float>(0.2 * (rest.y + 30) + 0.8 * before.y));
    EXPECT_EQ(A::PositionOf(spike).z, 14.0f);
    while (p->mRising)
        p->Update();
    EXPECT_LT(std::fabs(A::PositionOf(spike).y - (rest.y + 30)), 0.1f);
    while (p->mCycleRunning)
        p->Update();
    EXPECT_EQ(A::PositionOf(spike), rest);
    EXPECT_EQ(p->mSpikeTimer, 0.0f);
    p->End();
    EXPECT_TRUE(BossFight::Enabled("Spike").empty());
}

// The rocks: a pool of five whatever "number_of_rocks" says; with width 0 every rock drops at the
// centre's whole x, above it by the height; when all five are out a due drop is skipped; a rock
// at exactly the end height is put away. A negative width reads as 0.
TEST(FinalBoss, RockCycle)
{
    BossFight fight(BossKeys({PhaseOf("Rocks Phase", {{"number_of_rocks", 10},
                                                      {"possible_width", -50.0},
                                                      {"height", 400.0},
                                                      {"end_height", 100.0},
                                                      {"time_between_rocks", 0.0}})},
                             kPlatforms, kFloor));
    ASSERT_TRUE(fight.Started());
    auto* p = dynamic_cast<Phase_FallingRocks*>(BossFight::PhaseAt(0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mWidth, 0.0f);
    ASSERT_EQ(p->mRocks.size(), 5u);
    EXPECT_TRUE(BossFight::Enabled("Rock").empty());
    p->Start();
    ASSERT_EQ(BossFight::Enabled("Rock").size(), 1u);
    EXPECT_EQ(A::PositionOf(BossFight::Enabled("Rock")[0]), glm::vec3(100, 700, 5));
    // Interval 0: one frame counts, the next drops.
    for (size_t out = 2; out <= 5; ++out)
    {
        p->Update();
        p->Update();
        EXPECT_EQ(BossFight::Enabled("Rock").size(), out);
    }
    p->Update();
    p->Update();
    EXPECT_EQ(BossFight::Enabled("Rock").size(), 5u);
    EXPECT_EQ(p->mRockTimer, 0.0f);
    GameObject* rock = BossFight::Enabled("Rock")[0];
    A::TransformOf(rock)->SetWorldPosition({100, 200.5f, 5});
    p->Update();
    EXPECT_TRUE(rock->IsEnabled());
    A::TransformOf(rock)->SetWorldPosition({100, 200, 5});
    p->Update();
    EXPECT_FALSE(rock->IsEnabled());
    p->End();
    EXPECT_TRUE(BossFight::Enabled("Rock").empty());
}

// The beams: with interval 0 the first cycle starts at the second update with the generator's
// pattern; markers only during the warning; then the pattern's beams widen by 0.2 of the rest a
// frame without colliding, collide at full width for the stay, narrow by 0.8 a frame and are put
// away, armed again.
TEST(FinalBoss, BeamCycle)
{
    BossFight fight(BossKeys({PhaseOf("Lasers Phase", {{"max_width", 100.0},
                                                       {"time_between_lasers", 0.0},
                                                       {"time_of_stay", 0.125},
                                                       {"advise_time", 0.25}})},
                             kPlatforms, kFloor));
    ASSERT_TRUE(fight.Started());
    auto* p = dynamic_cast<Phase_Lasers*>(BossFight::PhaseAt(0));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->mBeams.size(), 3u);
    std::vector<glm::vec3> beams;
    for (GameObject* beam : A::OfArchetype("LaserCool"))
    {
        beams.push_back(A::PositionOf(beam));
        EXPECT_EQ(glm::vec2(A::TransformOf(beam)->GetWorldScale()), glm::vec2(0, 1000));
    }
    EXPECT_EQ(beams, (std::vector<glm::vec3>{{-200, 50, 16}, {0, 150, 16}, {200, 50, 16}}));

    for (unsigned seed : {1u, 7u})
    {
        SCOPED_TRACE(seed);
        Random::Seed(seed);
        const int pattern = Random::Next() % 2;
        Random::Seed(seed);
        const size_t count = pattern == 1 ? 2u : 1u;
        p->Update();
        EXPECT_TRUE(p->mArmed);
        p->Update();
        EXPECT_EQ(p->mPattern, pattern);
        EXPECT_TRUE(p->mWarning);
        EXPECT_TRUE(BossFight::Enabled("LaserCool").empty());
        EXPECT_EQ(BossFight::Enabled("Exclamation").size(), count);
        while (p->mWarning)
            p->Update();
        const std::vector<GameObject*> shown = BossFight::Enabled("LaserCool");
        ASSERT_EQ(shown.size(), count);
        EXPECT_TRUE(BossFight::Enabled("Exclamation").empty());
        p->Update();
        EXPECT_FLOAT_EQ(A::TransformOf(shown[0])->GetWorldScale().x, 20.0f);
        EXPECT_EQ(A::TransformOf(shown[0])->GetWorldScale().y, 1000.0f);
        EXPECT_TRUE(shown[0]->GetComponent<Collider>()->IsIgnored());
        while (p->mGrowing)
            p->Update();
        for (GameObject* beam : shown)
        {
            EXPECT_EQ(A::TransformOf(beam)->GetWorldScale().x, 100.0f);
            EXPECT_FALSE(beam->GetComponent<Collider>()->IsIgnored());
        }
        EXPECT_TRUE(p->mStaying);
        int stay = 0;
        while (p->mStaying)
        {
            p->Update();
            ++stay;
        }
        EXPECT_EQ(stay, 10);
        p->Update();
        EXPECT_FLOAT_EQ(A::TransformOf(shown[0])->GetWorldScale().x, 80.0f);
        while (!p->mArmed)
            p->Update();
        EXPECT_TRUE(BossFight::Enabled("LaserCool").empty());
        EXPECT_EQ(A::TransformOf(shown[0])->GetWorldScale().x, 0.0f);
    }
}

// Hazards built for three platforms stay off with fewer, with a console line; the waves still run.
TEST(FinalBoss, HazardsNeedThreePlatforms)
{
    for (const char* kind : {"Plattforms Phase", "Lasers Phase"})
    {
        SCOPED_TRACE(kind);
        BossFight fight(BossKeys({PhaseOf(kind)}, {{-200, 50, 3}, {0, 150, 3}}, kFloor), false);
        ASSERT_TRUE(fight.Started());
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith("three are needed").size(), 1u);
        EXPECT_TRUE(A::OfArchetype("Spike").empty());
        EXPECT_TRUE(A::OfArchetype("LaserCool").empty());
        BossFight::Touch();
        EXPECT_GT(fight.StepUntil([] { return CreditsRequested(); }, 1000), 0);
    }
}

// Reading again replaces the fight instead of doubling it: the started phases clean up first.
// Counts are bounded by the entries present; unknown kinds and non-numeric waves are skipped.
TEST(FinalBoss, JsonReplacesAndIsBounded)
{
    Json phase = PhaseOf("Basic Phase");
    AddWaves(phase, "basic", {0, 1});
    BossFight fight(BossKeys({phase, PhaseOf("Rocks Phase")}, kPlatforms, kFloor));
    ASSERT_TRUE(fight.Started());
    FinalBossManager* manager = BossFight::Manager();
    EXPECT_EQ(A::OfArchetype("Basic_Enemy").size(), 2u);
    Json written;
    manager->ToJson(written);
    manager->FromJson(written);
    fight.Step(2);
    EXPECT_EQ(manager->mPhases.size(), 2u);
    EXPECT_EQ(manager->GetPlatformPositions().size(), 3u);
    EXPECT_EQ(manager->GetFloorSpawnerPositions().size(), 2u);
    EXPECT_TRUE(A::OfArchetype("Basic_Enemy").empty());
    EXPECT_TRUE(A::OfArchetype("Rock").empty());
    Json again;
    manager->ToJson(again);
    EXPECT_EQ(again, written);

    FinalBossManager bad;
    Json badPhase = PhaseOf("Basic Phase", {{"number_of_basics", -1}});
    badPhase["basic_wave0"] = {{"wave", "one"}};
    badPhase["basic_wave1"] = {{"wave", 1.75}};
    bad.FromJson({{"number_of_phases", -1},
                  {"phase0", badPhase},
                  {"phase1", PhaseOf("Boss Rush")},
                  {"phase7", PhaseOf("Lasers Phase")},
                  {"number_of_floor_spawners", 2},
                  {"floor_transform1", {{"Position", {1, 2, 3}}}}});
    ASSERT_EQ(bad.mPhases.size(), 2u);
    EXPECT_EQ(bad.mPhases[0]->mBasicWaves, std::vector<int>{1});
    EXPECT_EQ(bad.mPhases[1]->mName, "Lasers Phase");
    EXPECT_EQ(bad.GetFloorSpawnerPositions(), (std::vector<glm::vec3>{{1, 2, 3}}));
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("\"phase1\" names no phase kind").size(), 1u);
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("\"basic_wave0\" has no numeric").size(), 1u);
}

// The shipped levels: the final arena builds its four phases on three platforms and the player,
// standing in the centre block, starts the fight; the default level's arena stands with its locks.
TEST(FinalBoss, ShippedLevelsBuildTheirArenas)
{
    auto shipped = [](const std::string& levelFile) {
        SteppedEngine::Extras extras;
        for (const char* archetype : {"ArenaBlock", "Plattform", "Spike", "Exclamation", "Rock", "LaserCool"})
        {
            const std::string path = std::string("data/Archetypes/") + archetype + ".archetype";
            extras.gameFiles.push_back(path);
            extras.resources.push_back("./" + path);
        }
        std::string text;
        EXPECT_TRUE(FileSystem::ReadFile(std::string(VORLUNE_SOURCE_DIR) + "/data/Levels/" + levelFile, text));
        return std::make_unique<SteppedEngine>(levelFile, text, extras);
    };
    {
        auto engine = shipped("FinalArena.lvl");
        ASSERT_TRUE(engine->Started());
        engine->Step(3);
        FinalBossManager* manager = A::Find("FinalBoss")->GetComponent<FinalBossManager>();
        ASSERT_EQ(manager->mPhases.size(), 4u);
        EXPECT_EQ(A::OfArchetype("Plattform").size(), 3u);
        EXPECT_EQ(A::OfArchetype("Spike").size(), 3u);
        EXPECT_EQ(A::OfArchetype("LaserCool").size(), 3u);
        EXPECT_EQ(A::OfArchetype("Rock").size(), 5u);
        EXPECT_FALSE(manager->mFightStarted) << "the player starts outside the arena";
        A::MoveTo("Player", manager->GetCentre() + glm::vec3(0.0f, -180.0f, 0.0f));
        engine->Step(2);
        EXPECT_TRUE(manager->mFightStarted);
        EXPECT_NE(manager->mLeftLiquid, nullptr);
        EXPECT_NE(manager->mRightLiquid, nullptr);
    }
    {
        auto engine = shipped("Default.lvl");
        ASSERT_TRUE(engine->Started());
        engine->Step(2);
        auto* trigger = A::Find("ArenaTrigger")->GetComponent<TriggerArena>();
        EXPECT_EQ(A::PositionOf(trigger->GetLeftLock()), glm::vec3(340, 0, 0));
        EXPECT_EQ(A::PositionOf(trigger->GetRightLock()), glm::vec3(1460, 0, 0));
        EXPECT_EQ(A::Find("ArenaManager")->GetComponent<ArenaManager>()->GetEnemies().size(), 2u);
    }
}

// What the fight lacks costs a console line and that piece alone: an enemy archetype that cannot
// be made is left out, a turret without its machine is placed without a rebuild, a player
// without Health is not healed, a missing lock archetype leaves nothing to start the fight.
TEST(FinalBoss, MissingPiecesAreLeftOut)
{
    auto drop = [](const std::string& name) {
        return [name](std::vector<Json>&, SteppedEngine::Extras& extras) {
            std::erase_if(extras.files, [&](const auto& file) { return file.first.find("/" + name + ".") != std::string::npos; });
            std::erase_if(extras.resources, [&](const std::string& path) { return path.find("/" + name + ".") != std::string::npos; });
        };
    };
    struct Case
    {
        const char* name;
        BossFight::Edit edit;
        std::string line;
        bool credits;
    };
    const std::vector<Case> cases = {
        {"no basic archetype", drop("Basic_Enemy"), "Could no find Basic_Enemy.archetype", true},
        {"turret without machine",
         [](std::vector<Json>&, SteppedEngine::Extras& extras) {
             std::erase_if(extras.files, [](const auto& file) { return file.first.find("Turret_Enemy") != std::string::npos; });
             A::AddArchetype(extras, "Turret_Enemy",
                             {P::Transform({0, 0, 0}, {10, 10}), P::Component("Health", {{"mHealth", 0.0}})}, false);
         },
         "placed without a rebuild",
         true},
        {"player without Health",
         [](std::vector<Json>& objects, SteppedEngine::Extras&) { objects[0]["components"].erase(3); },
         "with a Health to heal",
         true},
        {"no lock archetype", drop("ArenaBlock"), "the fight cannot start", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Json phase = PhaseOf("Basic Phase");
        AddWaves(phase, "basic", {0});
        AddWaves(phase, "turret", {0});
        BossFight fight(BossKeys({phase}, kPlatforms, kFloor), false, true, c.edit);
        ASSERT_TRUE(fight.Started());
        BossFight::Touch();
        // Whatever stands is beaten as soon as it is placed.
        const int frames = fight.StepUntil(
            [] {
                for (const char* kind : {"Basic_Enemy", "Turret_Enemy"})
                    for (GameObject* enemy : BossFight::Enabled(kind))
                        BossFight::Kill(enemy);
                return CreditsRequested();
            },
            200);
        EXPECT_EQ(frames > 0, c.credits);
        EXPECT_FALSE(SteppedEngine::ConsoleLinesWith(c.line).empty());
    }
}

// Built for three platforms: with a fourth, a spike chosen there runs its cycle without a marker.
TEST(FinalBoss, SpikeBeyondTheThirdPlatformHasNoMarker)
{
    std::vector<glm::vec3> platforms = kPlatforms;
    platforms.push_back({400, 0, 3});
    BossFight fight(BossKeys({PhaseOf("Plattforms Phase", {{"number_between_spikes", 0.0}})}, platforms, kFloor), false);
    ASSERT_TRUE(fight.Started());
    auto* p = dynamic_cast<Phase_Plattforms*>(BossFight::PhaseAt(0));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->mSpikes.size(), 4u);
    EXPECT_EQ(p->mSpikeMarkers.size(), 3u);
    unsigned seed = 1;
    for (;; ++seed)
    {
        Random::Seed(seed);
        if (Random::Next() % 4 == 3)
            break;
    }
    Random::Seed(seed);
    while (!p->mCycleRunning)
        p->Update();
    EXPECT_EQ(p->mChosenPlatform, 3);
    EXPECT_TRUE(BossFight::Enabled("Exclamation").empty());
    while (p->mWarning)
        p->Update();
    EXPECT_TRUE(A::OfArchetype("Spike")[3]->IsEnabled());
    while (p->mCycleRunning)
        p->Update();
    EXPECT_EQ(A::PositionOf(A::OfArchetype("Spike")[3]), platforms[3]);
}
