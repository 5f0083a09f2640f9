#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/State.h"
#include "Engine/TransformComponent.h"
#include "Game/ArenaManager/ArenaManager.h"
#include "Game/Enemies/BasicEnemyGoToPlayer.h"
#include "Game/Enemies/BasicEnemyMachine.h"
#include "Game/Enemies/BasicEnemyReset.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/ShotReceiver.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/RigidBody.h"
#include "Platform/Random.h"
#include "Space/Space.h"
#include "Support/EnemyRig.h"

namespace
{
using json = nlohmann::json;

constexpr float kStandY = EnemyRig::kFloorTop + EnemyRig::kBasicHeight * 0.5f;
constexpr float kPlayerY = -40.0f;
// Where hitboxes wait until a test puts them on an enemy.
const glm::vec2 kAway{-900.0f, 400.0f};

// A left-facing enemy that notices the player within 420 of its centre, sees 250 ahead and
// attacks 80 ahead.
json Tuning()
{
    return {{"mWanderingDistance", 50.0}, {"mWanderingVelocity", 30.0}, {"mWaitingTime", 1.0},
            {"mDetectRange.x", 400.0},    {"mDetectRange.y", 100.0},    {"mMoveSpeed", 60.0},
            {"mChaseSpeed", 120.0},       {"mViewRange.x", -250.0},     {"mViewRange.y", 100.0},
            {"mBackwardsDistance", 20.0}, {"mShakingDuration", 0.2},    {"mJumpAttackSpeed", 400.0},
            {"mBackAttackSpeed", 100.0},  {"mAttackDistance", 60.0},    {"mAttackCooldown", 0.5},
            {"mAttackRange.x", -80.0},    {"mAttackRange.y", 80.0},     {"mStunDuration", 0.5},
            {"mFacingRight", false}};
}

json WithHealth(json enemy, float health)
{
    (*PlayerRig::FindComponent(enemy, "Health"))["mHealth"] = health;
    return enemy;
}

json Enemy(const std::string& objectName, uint32_t uid, float x, float health = 10.0f, json tuning = Tuning())
{
    return WithHealth(EnemyRig::BasicEnemy(objectName, uid, x, tuning), health);
}

json Sword(const std::string& objectName, uint32_t uid, const json& fields, float w = 100.0f)
{
    return EnemyRig::PlayerHitbox(objectName, uid, kAway.x, kAway.y, w, 100.0f, fields);
}

// The player far to the left, so nothing notices it before the test moves it.
void PlayerFarLeft(json& level)
{
    EnemyRig::PlaceInLevel(level, "Player", {-800.0f, kPlayerY});
}

float HealthOf(const std::string& objectName)
{
    GameObject* object = EnemyRig::Find(objectName);
    return object ? object->GetComponent<Health>()->mHealth : NAN;
}

Hitbox* HitboxOf(const std::string& objectName)
{
    return EnemyRig::Find(objectName)->GetComponent<Hitbox>();
}

// Puts the hitbox on the object for one frame: the contact starts in that frame's collisions.
void Touch(EnemyRig& rig, const std::string& hitbox, const std::string& target)
{
    EnemyRig::Place(hitbox, glm::vec2(EnemyRig::PositionOf(target)));
    rig.Step();
}

void Withdraw(EnemyRig& rig, const std::string& hitbox)
{
    EnemyRig::Place(hitbox, kAway);
    rig.Step();
}

// Frames until the enemy is in the state (at most limit); -1 when it never gets there.
int StepUntil(EnemyRig& rig, const std::string& enemy, const std::string& state, int limit = 300)
{
    for (int frame = 1; frame <= limit; ++frame)
    {
        rig.Step();
        if (EnemyRig::StateOf(enemy) == state)
            return frame;
    }
    return -1;
}
} // namespace

// One walk through the transition table with the player placed at each distance in turn. Every
// frame the enemy is in the row's state or the one before it (or the row's passing state), and
// moves the row's way; the one lunge of the attack hurts the player once.
TEST(BasicEnemyTest, TransitionWalkFollowsThePlayer)
{
    EnemyRig rig({Enemy("Basic", 1000, 300.0f)}, PlayerFarLeft);
    ASSERT_TRUE(rig.Started());
    Random::Seed(11);
    struct Row
    {
        int frames;
        float playerX;
        const char* state; // at the end of the row
        const char* passing; // may be seen on the way, or null
        int move;            // -1 left, 0 still, +1 right, 2 either way
    };
    const Row rows[] = {
        {30, -800.0f, "DeChill", nullptr, 0},        // far: waits where it stands
        {20, -50.0f, "DoPath", nullptr, -1},         // noticed, not seen: patrols its way (left)
        {15, 100.0f, "GoToPlayer", nullptr, -1},     // seen: chases
        {75, 100.0f, "Attack", nullptr, 2},          // in reach: steps back, shakes, lunges, rests
        {40, -400.0f, "Idle", nullptr, 2},           // gone after the rest: stands
        {120, -400.0f, "DeChill", "DoPath", 2},      // still gone: patrols, then wanders off
    };
    std::string before = "DeChill";
    int damagedEntries = 0;
    std::string playerState = PlayerRig::StateName();
    for (size_t r = 0; r < std::size(rows); ++r)
    {
        const Row& row = rows[r];
        SCOPED_TRACE("row " + std::to_string(r));
        rig.HoldPlayerAt({row.playerX, kPlayerY});
        const float startX = EnemyRig::PositionOf("Basic").x;
        for (int frame = 0; frame < row.frames; ++frame)
        {
            const float x = EnemyRig::PositionOf("Basic").x;
            rig.Step();
            const std::string state = EnemyRig::StateOf("Basic");
            EXPECT_TRUE(state == before || state == row.state || (row.passing && state == row.passing))
                << "frame " << frame << ": " << state;
            const float step = EnemyRig::PositionOf("Basic").x - x;
            if (row.move == 0)
                EXPECT_FLOAT_EQ(step, 0.0f) << "frame " << frame;
            const std::string nowPlayer = PlayerRig::StateName();
            if (nowPlayer == "PlayerDamaged" && playerState != "PlayerDamaged")
                ++damagedEntries;
            playerState = nowPlayer;
        }
        EXPECT_EQ(EnemyRig::StateOf("Basic"), row.state);
        const float moved = EnemyRig::PositionOf("Basic").x - startX;
        if (row.move == -1)
            EXPECT_LT(moved, 0.0f);
        if (row.move == 1)
            EXPECT_GT(moved, 0.0f);
        before = row.state;
        if (r == 3)
            EXPECT_EQ(damagedEntries, 1) << "one lunge hits once";
    }
    EXPECT_FLOAT_EQ(EnemyRig::PositionOf("Basic").y, kStandY);
}

// One player hitbox of 30 over two enemies: the first contact cuts it to 20 for both; after the
// hitbox is switched off and on, the next first contact cuts 20 to about 13.33.
TEST(BasicEnemyTest, FirstContactCutIsSharedByEveryEnemyTouched)
{
    EnemyRig rig({Enemy("A", 1000, 300.0f, 100.0f), Enemy("B", 1100, 340.0f, 100.0f),
                  Sword("Sword", 1200, {{"Damage", 30.0}}, 140.0f)},
                 PlayerFarLeft);
    ASSERT_TRUE(rig.Started());
    EnemyRig::Place("Sword", {320.0f, kStandY});
    rig.Step(3);
    EXPECT_NEAR(HitboxOf("Sword")->Damage, 20.0f, 1e-4f);
    EXPECT_NEAR(HealthOf("A"), 80.0f, 1e-4f);
    EXPECT_NEAR(HealthOf("B"), 80.0f, 1e-4f);

    Withdraw(rig, "Sword");
    rig.Step(5); // out of "Reset" (no knock-back), chasing nobody
    HitboxOf("Sword")->SetEnabled(false);
    HitboxOf("Sword")->SetEnabled(true);
    EnemyRig::Place("Sword", {320.0f, kStandY});
    rig.Step(3);
    EXPECT_NEAR(HitboxOf("Sword")->Damage, 13.333333f, 1e-4f);
    EXPECT_NEAR(HealthOf("A"), 80.0f - 13.333333f, 1e-3f);
    EXPECT_NEAR(HealthOf("B"), 80.0f - 13.333333f, 1e-3f);
}

// What one contact does, by the kind of hitbox.
TEST(BasicEnemyTest, HitsByKindOfHitbox)
{
    struct Case
    {
        const char* name;
        json hitbox;
        bool noCut; // set by the charged attack, never saved with a hitbox
        float healthAfter;
        float damageAfter;
        const char* state;
    };
    const Case cases[] = {
        {"player hitbox", {{"Damage", 30.0}}, false, 80.0f, 20.0f, "Reset"},
        {"charged attack: never cut", {{"Damage", 30.0}}, true, 70.0f, 30.0f, "Reset"},
        {"enemy hitbox: no hit", {{"Damage", 30.0}, {"Enemy", true}}, false, 100.0f, 30.0f, "DeChill"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnemyRig rig({Enemy("Basic", 1000, 300.0f, 100.0f), Sword("Sword", 1200, c.hitbox)}, PlayerFarLeft);
        ASSERT_TRUE(rig.Started());
        HitboxOf("Sword")->mNoDamageCut = c.noCut;
        Touch(rig, "Sword", "Basic");
        rig.Step();
        EXPECT_EQ(EnemyRig::StateOf("Basic"), c.state);
        EXPECT_NEAR(HealthOf("Basic"), c.healthAfter, 1e-4f);
        EXPECT_NEAR(HitboxOf("Sword")->Damage, c.damageAfter, 1e-4f);
    }
}

// A hit taken inside "Reset" only replaces the stored hit: no damage, no new Enter.
TEST(BasicEnemyTest, HitInsideResetOnlyRefreshesTheStoredHit)
{
    const json knock = {{"Damage", 30.0}, {"Knocback", true}, {"KnockbackTime", 1.0}};
    EnemyRig rig({Enemy("Basic", 1000, 300.0f, 100.0f), Sword("First", 1200, knock),
                  Sword("Second", 1300, {{"Damage", 12.0}, {"Knocback", true}, {"KnockbackTime", 2.0}})},
                 PlayerFarLeft);
    ASSERT_TRUE(rig.Started());
    Touch(rig, "First", "Basic");
    rig.Step(10);
    ASSERT_EQ(EnemyRig::StateOf("Basic"), "Reset");
    const float timeInReset = EnemyRig::Basic("Basic")->GetCurrentState()->GetTimeInState();
    Touch(rig, "Second", "Basic");
    rig.Step();
    BasicEnemyMachine* machine = EnemyRig::Basic("Basic");
    EXPECT_EQ(EnemyRig::StateOf("Basic"), "Reset");
    EXPECT_GT(machine->GetCurrentState()->GetTimeInState(), timeInReset);
    EXPECT_NEAR(HealthOf("Basic"), 80.0f, 1e-4f);
    EXPECT_NEAR(machine->mHitDamage, 8.0f, 1e-4f);
    EXPECT_FLOAT_EQ(machine->mKnockbackTime, 2.0f);
    EXPECT_EQ(machine->mHitter.Get(), EnemyRig::Find("Second"));
}

// A full-health player never purifies: the beaten enemy dies, earns the kill, and after its death
// animation bursts into the four pieces at their offsets, pushed upward, and is gone.
TEST(BasicEnemyTest, BeatenEnemyDiesIntoDebris)
{
    EnemyRig rig({Enemy("Basic", 1000, 300.0f), Sword("Sword", 1200, {{"Damage", 30.0}})}, PlayerFarLeft);
    ASSERT_TRUE(rig.Started());
    Touch(rig, "Sword", "Basic");
    Withdraw(rig, "Sword");
    ASSERT_EQ(EnemyRig::StateOf("Basic"), "Reset");
    EXPECT_EQ(EnemyRig::Find("Basic")->GetComponent<Hitbox>(), nullptr) << "its own hitbox goes when beaten";
    const float target = PlayerRig::Meter()->GetTarget();
    rig.Step();
    ASSERT_EQ(EnemyRig::StateOf("Basic"), "Die");
    EXPECT_FLOAT_EQ(PlayerRig::Meter()->GetTarget(), target + 4.0f);
    EXPECT_EQ(EnemyRig::Find("Basic")->GetComponent<SkeletonRenderable>()->GetCurrentAnimationName(), "Basic_Death");

    // The death lasts its animation: 45 frames, give or take the last one's rounding.
    const glm::vec3 at = EnemyRig::PositionOf("Basic");
    const int frames = static_cast<int>(EnemyRig::kBasicDeathSeconds * 60.0f);
    rig.Step(frames - 2);
    EXPECT_TRUE(EnemyRig::Spawned("BasicLegs").empty());
    int waited = 0;
    while (EnemyRig::Spawned("BasicLegs").empty() && waited < 3)
    {
        rig.Step();
        ++waited;
    }
    ASSERT_EQ(EnemyRig::Spawned("BasicLegs").size(), 1u);
    EXPECT_GE(waited, 1);

    // Facing left: the pieces lie to its left by multiples of half its width.
    const float h = -EnemyRig::kBasicWidth * 0.5f;
    struct Piece
    {
        const char* archetype;
        glm::vec3 position;
    };
    const Piece pieces[] = {{"BasicArms", {at.x + 3.2f * h, at.y, at.z}},
                            {"BasicBody", {at.x + 2.8f * h, at.y + 20.0f, at.z}},
                            {"BasicHead", {at.x + 3.5f * h, at.y + 20.0f, at.z + 0.1f}},
                            {"BasicLegs", {at.x, at.y, at.z}}};
    for (const Piece& piece : pieces)
    {
        SCOPED_TRACE(piece.archetype);
        const std::vector<GameObject*> spawned = EnemyRig::Spawned(piece.archetype);
        ASSERT_EQ(spawned.size(), 1u);
        const glm::vec3 position = spawned[0]->GetComponent<TransformComponent>()->GetWorldPosition();
        EXPECT_NEAR(position.x, piece.position.x, 1e-3f);
        EXPECT_NEAR(position.y, piece.position.y, 1e-3f);
        EXPECT_NEAR(position.z, piece.position.z, 1e-3f);
        EXPECT_FALSE(spawned[0]->GetComponent<Renderable>()->GetFlipX());
        const glm::vec2 force = spawned[0]->GetComponent<RigidBody>()->Acceleration;
        EXPECT_NEAR(std::hypot(force.x, force.y), 50000.0f, 1.0f);
        // 180 degrees in float lies just past pi: its sine is -8.7e-8, times the force's 50000.
        EXPECT_GE(force.y, -0.01f);
    }
    rig.Step();
    EXPECT_EQ(EnemyRig::Find("Basic"), nullptr);
}

// A shot stuns a living enemy, and never calls back one that is beaten: dying, being purified, or
// in the "Reset" that has asked for death. The flag is cleared either way.
TEST(BasicEnemyTest, ShotStunsOnlyTheLiving)
{
    struct Case
    {
        const char* name;
        // Brings the enemy to the moment of the shot; answers the state it must keep.
        std::function<std::string(EnemyRig&)> before;
    };
    const Case cases[] = {
        {"alive", [](EnemyRig&) { return std::string("Stunned"); }},
        {"death asked for in Reset",
         [](EnemyRig& rig) {
             Touch(rig, "Sword", "Basic");
             Withdraw(rig, "Sword"); // "Reset" entered, beaten: "Die" pending
             return std::string("Die");
         }},
        {"dying",
         [](EnemyRig& rig) {
             Touch(rig, "Sword", "Basic");
             Withdraw(rig, "Sword");
             rig.Step();
             return std::string("Die");
         }},
        {"being purified",
         [](EnemyRig& rig) {
             EnemyRig::Basic("Basic")->ChangeState("PurificationState");
             rig.Step();
             return std::string("PurificationState");
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnemyRig rig({Enemy("Basic", 1000, 300.0f), Sword("Sword", 1200, {{"Damage", 30.0}})}, PlayerFarLeft);
        ASSERT_TRUE(rig.Started());
        const std::string expected = c.before(rig);
        ShotReceiver* receiver = EnemyRig::Find("Basic")->GetComponent<ShotReceiver>();
        receiver->SetHit(true);
        rig.Step();
        EXPECT_EQ(EnemyRig::StateOf("Basic"), expected);
        EXPECT_FALSE(receiver->IsHit());
    }
}

// A second hit that starts while "Reset" has asked for death changes nothing: the enemy dies.
TEST(BasicEnemyTest, SecondContactKeepsThePendingDeath)
{
    EnemyRig rig({Enemy("Basic", 1000, 300.0f), Sword("First", 1200, {{"Damage", 30.0}}),
                  Sword("Second", 1300, {{"Damage", 5.0}})},
                 PlayerFarLeft);
    ASSERT_TRUE(rig.Started());
    Touch(rig, "First", "Basic");          // hit: "Reset" asked for
    Touch(rig, "Second", "Basic");         // "Reset" entered, beaten; the second contact starts
    EXPECT_EQ(EnemyRig::StateOf("Basic"), "Reset");
    rig.Step();
    EXPECT_EQ(EnemyRig::StateOf("Basic"), "Die");
}

// The knock-back goes beside the player (its facing, past the hitter's width and 100 more) over
// the hit's time; a hitter destroyed before "Reset" begins, or no time at all, gives none.
TEST(BasicEnemyTest, KnockbackNeedsALiveHitterAndTime)
{
    struct Case
    {
        const char* name;
        float knockbackTime;
        bool destroyHitter;
        float endX;
    };
    constexpr float kPlayerX = -200.0f, kHitterWidth = 100.0f;
    const Case cases[] = {
        {"knocked beside the player", 0.5f, false, kPlayerX + kHitterWidth + 100.0f},
        {"hitter gone", 0.5f, true, 300.0f},
        {"no knock-back time", 0.0f, false, 300.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnemyRig rig({Enemy("Basic", 1000, 300.0f, 100.0f),
                      Sword("Sword", 1200, {{"Damage", 1.0}, {"Knocback", true}, {"KnockbackTime", c.knockbackTime}},
                            kHitterWidth)},
                     [&](json& level) { EnemyRig::PlaceInLevel(level, "Player", {kPlayerX, kPlayerY}); });
        ASSERT_TRUE(rig.Started());
        rig.HoldPlayerAt({kPlayerX, kPlayerY});
        Touch(rig, "Sword", "Basic");
        GameObject* sword = EnemyRig::Find("Sword");
        if (c.destroyHitter)
            sword->GetSpace()->DestroyObject(sword);
        else
            EnemyRig::Place("Sword", kAway);
        rig.Step(); // "Reset" begins
        ASSERT_EQ(EnemyRig::StateOf("Basic"), "Reset");
        rig.Step(static_cast<int>(c.knockbackTime * 60.0f) + 1);
        EXPECT_TRUE(std::isfinite(EnemyRig::PositionOf("Basic").x));
        EXPECT_NEAR(EnemyRig::PositionOf("Basic").x, c.endX, 12.0f);
        rig.Step();
        EXPECT_NE(EnemyRig::StateOf("Basic"), "Reset");
    }
}

TEST(BasicEnemyTest, KnockbackArithmetic)
{
    struct Case
    {
        float width;
        bool radial;
        bool playerFacesRight;
        float enemyX, playerX;
        float offset;
    };
    const Case offsets[] = {
        {50.0f, false, true, 0.0f, 100.0f, 150.0f},   // along the player's facing, whichever side
        {50.0f, false, false, 300.0f, 100.0f, -150.0f},
        {50.0f, true, true, 300.0f, 100.0f, 50.0f},   // slam: away from the player
        {50.0f, true, true, -300.0f, 100.0f, -50.0f},
        {50.0f, true, false, 100.0f, 100.0f, -50.0f}, // on the player: not greater, so to the left
    };
    for (const Case& c : offsets)
        EXPECT_FLOAT_EQ(BasicEnemyReset::KnockbackOffset(c.width, c.radial, c.playerFacesRight, c.enemyX, c.playerX),
                        c.offset);
    struct Speed
    {
        float distance, seconds, speed;
    };
    for (const Speed s : {Speed{100.0f, 0.5f, 200.0f}, Speed{-100.0f, 0.25f, -400.0f}, Speed{100.0f, 0.0f, 0.0f},
                          Speed{100.0f, -1.0f, 0.0f}})
        EXPECT_FLOAT_EQ(BasicEnemyReset::KnockbackSpeed(s.distance, s.seconds), s.speed);
}

// The chase's direction is the x of the unit vector to the player; on the same spot it is 0.
TEST(BasicEnemyTest, ChaseDirectionOnTheSameSpotIsZero)
{
    struct Case
    {
        float dx, dy, c;
    };
    for (const Case c : {Case{0.0f, 0.0f, 0.0f}, Case{3.0f, 4.0f, 0.6f}, Case{-5.0f, 0.0f, -1.0f}, Case{0.0f, 7.0f, 0.0f}})
        EXPECT_FLOAT_EQ(BasicEnemyGoToPlayer::ChaseSign(c.dx, c.dy), c.c);

    EnemyRig rig({Enemy("Basic", 1000, 300.0f)}, PlayerFarLeft);
    ASSERT_TRUE(rig.Started());
    EnemyRig::Basic("Basic")->ChangeState("GoToPlayer");
    for (int frame = 0; frame < 20; ++frame)
    {
        rig.HoldPlayerAt(glm::vec2(EnemyRig::PositionOf("Basic")));
        rig.Step();
        ASSERT_TRUE(std::isfinite(EnemyRig::PositionOf("Basic").x)) << "frame " << frame;
    }
}

// Patrolling right toward the floor's end: one ray leaves the floor, the enemy turns once and
// walks back; the floor touched on landing is its one platform.
TEST(BasicEnemyTest, PatrolTurnsAtTheLedge)
{
    json tuning = Tuning();
    tuning["mFacingRight"] = true;
    tuning["mViewRange.x"] = 250.0;
    tuning["mAttackRange.x"] = 80.0;
    EnemyRig rig({Enemy("Basic", 1000, 940.0f, 10.0f, tuning)},
                 [](json& level) { EnemyRig::PlaceInLevel(level, "Player", {640.0f, kPlayerY}); });
    ASSERT_TRUE(rig.Started());
    rig.HoldPlayerAt({640.0f, kPlayerY}); // noticed, behind it: never seen
    ASSERT_GT(StepUntil(rig, "Basic", "DoPath", 5), 0);
    BasicEnemyMachine* machine = EnemyRig::Basic("Basic");
    EXPECT_EQ(machine->mPlatforms.size(), 1u);
    float furthest = 0.0f;
    for (int frame = 0; frame < 90; ++frame)
    {
        rig.Step();
        furthest = std::max(furthest, EnemyRig::PositionOf("Basic").x);
    }
    EXPECT_LT(furthest, EnemyRig::kFloorEnd);
    EXPECT_FALSE(machine->mFacingRight);
    EXPECT_LT(EnemyRig::PositionOf("Basic").x, furthest - 30.0f);
    EXPECT_EQ(EnemyRig::StateOf("Basic"), "DoPath");
    EXPECT_FLOAT_EQ(EnemyRig::PositionOf("Basic").y, kStandY);
}

// Objects the enemy holds may be destroyed under it: a platform it touched is never cast
// against again, and an arena that has ended is not called when the enemy dies.
TEST(BasicEnemyTest, DestroyedPlatformsAndArenasAreLetGo)
{
    // The arena lists the enemy, or it would end in its first frame.
    const json listed = {{"Enemies", {{"Count", 1}, {"EnemyName", {"Basic"}}, {"EnemyUID", {1000}}}}};
    json arena = EnemyRig::Object("Arena", 1500, {EnemyRig::Component("ArenaManager", 1501, listed)});
    EnemyRig rig({Enemy("Basic", 1000, 300.0f), Sword("Sword", 1200, {{"Damage", 30.0}}), arena},
                 [](json& level) { EnemyRig::PlaceInLevel(level, "Player", {0.0f, kPlayerY}); });
    ASSERT_TRUE(rig.Started());
    rig.HoldPlayerAt({0.0f, kPlayerY});
    ASSERT_GT(StepUntil(rig, "Basic", "DoPath", 5), 0);
    BasicEnemyMachine* machine = EnemyRig::Basic("Basic");
    ASSERT_EQ(machine->LivePlatforms().size(), 1u);

    GameObject* arenaObject = EnemyRig::Find("Arena");
    auto* manager = arenaObject->GetComponent<ArenaManager>();
    ASSERT_EQ(manager->GetEnemies(), std::vector<GameObject*>{EnemyRig::Find("Basic")});
    machine->SetArena(manager);
    EXPECT_EQ(machine->mArena.Get(), manager);

    GameObject* floor = EnemyRig::Find("Platform");
    floor->GetSpace()->DestroyObject(floor);
    arenaObject->GetSpace()->DestroyObject(arenaObject);
    rig.Step(3);
    EXPECT_TRUE(machine->LivePlatforms().empty());
    EXPECT_FALSE(machine->IsAtLedge());
    EXPECT_EQ(machine->mArena.Get(), nullptr);

    Touch(rig, "Sword", "Basic");
    Withdraw(rig, "Sword");
    ASSERT_GT(StepUntil(rig, "Basic", "Die", 3), 0);
    rig.Step(60);
    EXPECT_EQ(EnemyRig::Find("Basic"), nullptr);
}

namespace
{
void RemoveComponent(json& level, const std::string& objectName, const std::string& type)
{
    json& components = (*PlayerRig::FindObject(level, objectName))["components"];
    for (auto it = components.begin(); it != components.end(); ++it)
        if ((*it)["_type"] == type)
        {
            components.erase(it);
            return;
        }
}
} // namespace

// Whatever an enemy or its level lacks, nothing crashes: it does what it can and waits for the
// rest.
TEST(BasicEnemyTest, MissingPartsAreWaitedForOrSkipped)
{
    struct Case
    {
        const char* name;
        PlayerRig::Edit edit;
        SteppedEngine::Extras more;
        std::function<void(EnemyRig&)> check;
    };
    // The player noticed but unseen (behind the enemy, within its detection box).
    const auto playerBehind = [](json& level) { EnemyRig::PlaceInLevel(level, "Player", {500.0f, kPlayerY}); };
    SteppedEngine::Extras bareDebris;
    for (const char* piece : {"BasicArms", "BasicBody", "BasicHead", "BasicLegs"})
        bareDebris.files.push_back({std::string("data/Archetypes/") + piece + ".archetype",
                                    PlayerRig::Archetype(piece, {EnemyRig::Transform(1, 0, 0, 20, 20)}).dump(4)});
    const Case cases[] = {
        {"no rays: never at a ledge, patrols on",
         [&](json& level) {
             playerBehind(level);
             RemoveComponent(level, "Basic", "RayCaster");
         },
         {},
         [](EnemyRig& rig) {
             ASSERT_GT(StepUntil(rig, "Basic", "DoPath", 5), 0);
             const float x = EnemyRig::PositionOf("Basic").x;
             rig.Step(30);
             EXPECT_FALSE(EnemyRig::Basic("Basic")->IsAtLedge());
             EXPECT_LT(EnemyRig::PositionOf("Basic").x, x);
         }},
        {"no Health: hurt but never beaten",
         [](json& level) { RemoveComponent(level, "Basic", "Health"); },
         {},
         [](EnemyRig& rig) {
             Touch(rig, "Sword", "Basic");
             Withdraw(rig, "Sword");
             EXPECT_EQ(EnemyRig::StateOf("Basic"), "Reset");
             rig.Step(3);
             EXPECT_NE(EnemyRig::StateOf("Basic"), "Reset");
             EXPECT_NE(EnemyRig::StateOf("Basic"), "Die");
         }},
        {"no player: the chase waits",
         [](json& level) { PlayerRig::RemoveObject(level, "Player"); },
         {},
         [](EnemyRig& rig) {
             EnemyRig::Basic("Basic")->ChangeState("GoToPlayer");
             rig.Step();
             const float x = EnemyRig::PositionOf("Basic").x;
             rig.Step(20);
             EXPECT_EQ(EnemyRig::StateOf("Basic"), "GoToPlayer");
             EXPECT_FLOAT_EQ(EnemyRig::PositionOf("Basic").x, x);
         }},
        {"player without a collider: never noticed, patrol only patrols",
         [&](json& level) {
             playerBehind(level);
             RemoveComponent(level, "Player", "Collider");
         },
         {},
         [](EnemyRig& rig) {
             rig.Step(30);
             EXPECT_EQ(EnemyRig::StateOf("Basic"), "DeChill");
             EnemyRig::Basic("Basic")->ChangeState("DoPath");
             rig.Step();
             const float x = EnemyRig::PositionOf("Basic").x;
             rig.Step(20);
             EXPECT_EQ(EnemyRig::StateOf("Basic"), "DoPath");
             EXPECT_LT(EnemyRig::PositionOf("Basic").x, x);
         }},
        {"debris without body or sprite: spawned all the same",
         nullptr,
         bareDebris,
         [](EnemyRig& rig) {
             Touch(rig, "Sword", "Basic");
             Withdraw(rig, "Sword");
             rig.Step(60);
             EXPECT_EQ(EnemyRig::Find("Basic"), nullptr);
             EXPECT_EQ(EnemyRig::Spawned("BasicHead").size(), 1u);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnemyRig rig({Enemy("Basic", 1000, 300.0f), Sword("Sword", 1200, {{"Damage", 30.0}})},
                     [&](json& level) {
                         PlayerFarLeft(level);
                         if (c.edit)
                             c.edit(level);
                     },
                     c.more);
        ASSERT_TRUE(rig.Started());
        c.check(rig);
    }
}

// The roll against the player's health: a full-health player never purifies; at 50 a roll of
// 1 to 49 purifies, the state named by the same draw of the generator.
TEST(BasicEnemyTest, PurificationRollFollowsThePlayersHealth)
{
    struct Case
    {
        float playerHealth;
        unsigned seed;
    };
    for (const Case c : {Case{100.0f, 1}, Case{99.5f, 2}, Case{50.0f, 3}, Case{50.0f, 4}, Case{50.0f, 5}, Case{3.0f, 6}})
    {
        SCOPED_TRACE(testing::Message() << c.playerHealth << " seed " << c.seed);
        EnemyRig rig({Enemy("Basic", 1000, 300.0f), Sword("Sword", 1200, {{"Damage", 30.0}})}, PlayerFarLeft);
        ASSERT_TRUE(rig.Started());
        PlayerRig::PlayerHealth()->mHealth = c.playerHealth;
        const int threshold = c.playerHealth > 10.0f ? 100 - static_cast<int>(c.playerHealth) : 90;
        Touch(rig, "Sword", "Basic");
        // The roll is made in the next frame's "Reset" Enter, the one draw of that frame's logic.
        Random::Seed(c.seed);
        const int roll = Random::Next() % 100 + 1;
        Random::Seed(c.seed);
        Withdraw(rig, "Sword");
        rig.Step();
        EXPECT_EQ(EnemyRig::StateOf("Basic"), roll < threshold ? "PurificationState" : "Die") << "roll " << roll;
    }
}
