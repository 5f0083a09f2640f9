/*
 * Runs flocks of flying birds, often against a player held in place, and checks how they spawn,
 * detect, approach, attack, return and are torn down. FlockKeys and OneFlock produce the leader's
 * JSON, FlockGasRig starts the level, and the tests then read the leader's FlockComp and the
 * birds' FlyingEnemyMachine directly between steps. A flock moves from waiting through approaching
 * and following to returning, so a test of a later stage first steps until the earlier one has
 * ended.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/FlockComp.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Game/Player/Health.h"
#include "Game/Player/MovementMachine.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/FlockGasRig.h"

namespace
{
using json = nlohmann::json;
constexpr float kFlockY = 200.0f;

// With detect_radius 0 a flock at kFlockY ignores the player, whose box ends at y 0, 200 below.
// Keys in more replace the defaults whole: update does not merge nested objects here, so a new
// starting_pos drops the default Position.
json FlockKeys(int birds, const json& more = json::object())
{
    json keys = {{"number_of_birds", birds},
                 {"width_range", 200.0},
                 {"height_range", 40.0},
                 {"detect_radius", 0.0},
                 {"minimun_distance", 150.0},
                 {"follow_range_width", 600.0},
                 {"follow_range_height", 1000.0},
                 {"starting_pos", {{"Position", {0.0, 0.0}}}}};
    keys.update(more);
    return keys;
}

std::vector<json> OneFlock(int birds, const json& more = json::object(), float x = 0.0f, float y = kFlockY)
{
    return {FlockGasRig::Flock("Flock", 900, x, y, FlockKeys(birds, more))};
}

glm::vec3 PositionOf(GameObject* object)
{
    return object->GetComponent<TransformComponent>()->GetWorldPosition();
}

int Attackers()
{
    int count = 0;
    for (GameObject* bird : FlockGasRig::Birds())
        count += FlockGasRig::BirdMachine(bird)->mAttacker ? 1 : 0;
    return count;
}

TEST(FlockComp, BirdsStartOnTheEdgesSpreadOverTheHeightRange)
{
    struct Case
    {
        float height;
        bool spread;
    };
    // Below a whole unit there is nothing to draw a spread from.
    for (const Case& c : {Case{0.0f, false}, Case{0.5f, false}, Case{40.0f, true}})
    {
        SCOPED_TRACE(c.height);
        // Seeded before the rig is built, because the birds draw their edge and height while the
        // flock starts.
        PlayerRig::SeedRandom(11);
        FlockGasRig rig(OneFlock(6, {{"height_range", c.height}}));
        ASSERT_TRUE(rig.Started());
        const std::vector<GameObject*> birds = FlockGasRig::Birds();
        ASSERT_EQ(birds.size(), 6u);
        FlockComp* flock = FlockGasRig::FlockOf("Flock");
        ASSERT_TRUE(flock);
        EXPECT_EQ(flock->mBirds.size(), 6u);
        for (GameObject* bird : birds)
        {
            FlyingEnemyMachine* machine = FlockGasRig::BirdMachine(bird);
            EXPECT_EQ(machine->mFlock, flock);
            // Half the width_range of 200 to either side of the leader at x 0.
            EXPECT_EQ(std::abs(machine->mIdleTarget.x), 100.0f);
            EXPECT_GE(machine->mIdleLerp, 0.01f);
            EXPECT_LE(machine->mIdleLerp, 0.0401f);
            const float dy = machine->mIdleTarget.y - kFlockY;
            if (c.spread)
            {
                // For 40 the offset lies in [-20, 20): the upper bound is excluded, the lower one
                // is not.
                EXPECT_GE(dy, -c.height * 0.5f);
                EXPECT_LT(dy, c.height * 0.5f);
            }
            else
            {
                EXPECT_EQ(dy, 0.0f);
                EXPECT_NEAR(PositionOf(bird).y, kFlockY, 0.1f);
            }
            EXPECT_TRUE(std::isfinite(PositionOf(bird).x));
        }
    }
}

// Spawned, every bird heads for the far edge and its side flag is clear, whichever edge it started
// on; the flag only alternates from the first new target on.
TEST(FlockComp, SpawnedBirdsHeadForTheFarEdgeWithTheirSideClear)
{
    PlayerRig::SeedRandom(3);
    FlockGasRig rig(OneFlock(1));
    ASSERT_TRUE(rig.Started());
    // A second flock initialised here, so no frame has moved its birds yet.
    Space* space = Scene::Instance()->FindSpace("Main");
    ASSERT_TRUE(space);
    GameObject* leader = space->CreateObject("Second");
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    leader->AddComponent(transform);
    // The transform has to be in place before Initialize, which sets the birds out around it: at x
    // 1000 they start at 900 or 1100.
    transform->SetWorldPosition({1000.0f, kFlockY, 0.0f});
    auto* flock = Factory::Instance()->Create<FlockComp>();
    flock->FromJson(FlockKeys(12));
    leader->AddComponent(flock);
    flock->Initialize();
    ASSERT_EQ(flock->mBirds.size(), 12u);
    int startedRight = 0;
    for (GameObject* bird : flock->mBirds)
    {
        FlyingEnemyMachine* machine = FlockGasRig::BirdMachine(bird);
        ASSERT_TRUE(machine);
        // Measured from the leader: a bird at 1100 gives 100 and must have its target at 900,
        // which gives -100.
        const float from = PositionOf(bird).x - 1000.0f;
        const float to = machine->mIdleTarget.x - 1000.0f;
        startedRight += from > 0.0f ? 1 : 0;
        EXPECT_EQ(std::abs(from), 100.0f);
        EXPECT_EQ(to, -from) << "the far edge";
        EXPECT_FALSE(machine->mSide);
    }
    EXPECT_GT(startedRight, 0) << "both edges drawn";
    EXPECT_LT(startedRight, 12) << "both edges drawn";
}

// The distance runs from the leader to the closest point of the box, not to its centre, and a
// distance equal to the radius counts. From (30, -40) the closest point is (20, -40), so 10
// detects and 9.9 does not; from (0, 50) it is (0, 0), so 50 detects. A leader inside the box is
// at distance 0 and is detected even with radius 0.
TEST(FlockComp, DetectsThePlayerByTheNearestPointOfItsBox)
{
    // The player's box is 40 x 80 around (0, -40).
    struct Case
    {
        float x, y, radius;
        bool detected;
    };
    for (const Case& c : {Case{0.0f, -40.0f, 0.0f, true}, Case{19.0f, -79.0f, 0.0f, true},
                          Case{30.0f, -40.0f, 9.9f, false}, Case{30.0f, -40.0f, 10.0f, true},
                          Case{0.0f, 50.0f, 49.0f, false}, Case{0.0f, 50.0f, 50.0f, true}})
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " radius " << c.radius);
        FlockGasRig rig(OneFlock(1, {{"detect_radius", c.radius}}, c.x, c.y));
        ASSERT_TRUE(rig.Started());
        rig.Enemies().HoldPlayerAt({0.0f, -40.0f});
        rig.Step(2);
        FlockComp* flock = FlockGasRig::FlockOf("Flock");
        ASSERT_TRUE(flock);
        EXPECT_EQ(flock->mDetected, c.detected);
        EXPECT_EQ(flock->mApproaching, c.detected);
    }
}

// Takes one flock through its whole cycle in order; each part starts from the state the one before
// left, so the blocks cannot be swapped or run alone.
TEST(FlockComp, ApproachesFollowsHandsOneAttackAtATimeReturnsHomeAndWaitsAgain)
{
    PlayerRig::SeedRandom(5);
    // The box top at y 0 is 200 below the flock, within the radius of 300.
    FlockGasRig rig(OneFlock(3, {{"detect_radius", 300.0}}));
    ASSERT_TRUE(rig.Started());
    rig.Enemies().HoldPlayerAt({0.0f, -40.0f});
    FlockComp* flock = FlockGasRig::FlockOf("Flock");
    ASSERT_TRUE(flock);

    // The glide toward 150 above the player's centre (y 110) takes a while, then it follows.
    rig.Step(2);
    EXPECT_TRUE(flock->mDetected);
    EXPECT_TRUE(flock->mApproaching);
    EXPECT_FALSE(flock->mFollowing);
    int frames = 0;
    // The frame cap, here and in the loops below, ends a wait that would never finish; the check
    // after the loop then reports it.
    while (!flock->mFollowing && frames < 300)
    {
        rig.Step();
        ++frames;
    }
    ASSERT_TRUE(flock->mFollowing);
    EXPECT_GT(frames, 30);
    EXPECT_NEAR(EnemyRig::PositionOf("Flock").y, 110.0f, 0.01f);

    // One attacker at a time: the token is out until the attacker is home again.
    EXPECT_FALSE(flock->mAttackToken);
    ASSERT_EQ(Attackers(), 1);
    GameObject* first = nullptr;
    for (GameObject* bird : FlockGasRig::Birds())
        if (FlockGasRig::BirdMachine(bird)->mAttacker)
            first = bird;
    bool returned = false;
    for (int i = 0; i < 400 && !returned; ++i)
    {
        rig.Step();
        EXPECT_LE(Attackers(), 1);
        returned = !FlockGasRig::BirdMachine(first)->mAttacker;
    }
    ASSERT_TRUE(returned);
    // Home again: the next frame drifts once more and the flock picks again.
    rig.Step();
    EXPECT_EQ(FlockGasRig::BirdMachine(first)->GetCurrentStateName(), "FlyingEnemyNewIddle");
    EXPECT_EQ(Attackers(), 1);
    EXPECT_FALSE(flock->mAttackToken);

    // Drawn more than 30 units beyond the follow area's right edge (x 300), the centre goes home
    // (0, 200) and forgets the player once within 4 units.
    rig.Enemies().HoldPlayerAt({900.0f, -40.0f});
    frames = 0;
    while (!flock->mReturning && frames < 300)
    {
        rig.Step();
        ++frames;
    }
    ASSERT_TRUE(flock->mReturning);
    // Half the follow width of 600 puts the edge at 300, and 30 beyond it is 330.
    EXPECT_GT(EnemyRig::PositionOf("Flock").x, 330.0f);
    frames = 0;
    while (flock->mDetected && frames < 400)
    {
        rig.Step();
        ++frames;
    }
    EXPECT_FALSE(flock->mDetected);
    EXPECT_FALSE(flock->mFollowing);
    EXPECT_FALSE(flock->mApproaching);
    const glm::vec3 home = EnemyRig::PositionOf("Flock");
    EXPECT_LT(std::abs(home.x), 4.0f);
    EXPECT_LT(std::abs(home.y - kFlockY), 4.0f);
    // It waits: the player far away is not detected, and a player coming back is approached anew.
    rig.Step(5);
    EXPECT_FALSE(flock->mDetected);
    rig.Enemies().HoldPlayerAt({0.0f, -40.0f});
    rig.Step(2);
    EXPECT_TRUE(flock->mApproaching);
    EXPECT_FALSE(flock->mFollowing);
}

// Each idle bird adds to one static clock: 5 birds over 10 frames make 50 steps of 0.016, which is
// 0.8. The clock is not reset here, so only its change is compared.
TEST(FlockComp, FiveIdleBirdsAdvanceTheSharedBobClockFiveTimesAFrame)
{
    FlockGasRig rig(OneFlock(5));
    ASSERT_TRUE(rig.Started());
    const float before = FlyingEnemyMachine::sBobClock;
    rig.Step(10);
    EXPECT_NEAR(FlyingEnemyMachine::sBobClock - before, 0.8f, 1e-3f);
}

// A count of 0 removes the leader silently and a negative one also logs a line; the HUD rows show
// that it leaves the space it is in, and that a flock with birds stays and spawns them there.
TEST(FlockComp, ALeaderWithoutBirdsGoesFromItsOwnSpace)
{
    struct Case
    {
        int birds;
        bool inHud;
        bool warned;
    };
    for (const Case& c : {Case{0, false, false}, Case{-3, false, true}, Case{0, true, false}, Case{2, true, false}})
    {
        SCOPED_TRACE(testing::Message() << c.birds << (c.inHud ? " in the HUD" : ""));
        const json flock = FlockGasRig::Flock("Flock", 900, 0, kFlockY, FlockKeys(c.birds));
        FlockGasRig rig(c.inHud ? std::vector<json>{} : std::vector<json>{flock}, json::object(), [&](json& level) {
            if (c.inHud)
            {
                json object = flock;
                // The HUD is the second entry of spaces, at index 1, but its spaceId is 2.
                object["spaceId"] = 2;
                level["spaces"][1]["objects"].push_back(object);
            }
        });
        ASSERT_TRUE(rig.Started());
        rig.Step(2);
        Space* space = Scene::Instance()->FindSpace(c.inHud ? "HUD" : "Main");
        ASSERT_TRUE(space);
        EXPECT_EQ(space->FindObjectByName("Flock") == nullptr, c.birds <= 0);
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith("\"number_of_birds\" is -3").size(), c.warned ? 1u : 0u);
        if (c.birds > 0)
        {
            EXPECT_EQ(PlayerRig::ObjectsOfArchetype("HUD", "FlyingEnemy").size(), static_cast<size_t>(c.birds));
        }
    }
}

// With width_range 0 a division by the width would give infinity or NaN, which isfinite catches in
// the birds' positions.
TEST(FlockComp, AJumpWithoutWidthLessensNothing)
{
    FlockGasRig rig(OneFlock(2, {{"detect_radius", 300.0}, {"width_range", 0.0}}));
    ASSERT_TRUE(rig.Started());
    rig.Enemies().HoldPlayerAt({0.0f, -40.0f});
    FlockComp* flock = FlockGasRig::FlockOf("Flock");
    for (int i = 0; i < 300 && !flock->mFollowing; ++i)
        rig.Step();
    ASSERT_TRUE(flock->mFollowing);
    // Set by hand, since the held player makes no real jump; moving the hold from y -40 to 20
    // stands in for the rise.
    PlayerRig::Machine()->mHasJumped = true;
    rig.Enemies().HoldPlayerAt({0.0f, 20.0f});
    rig.Step(3);
    for (GameObject* bird : FlockGasRig::Birds())
    {
        const glm::vec3 position = PositionOf(bird);
        EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y));
    }
}

TEST(FlockComp, FlockAndBirdsMayGoInEitherOrder)
{
    FlockGasRig rig(OneFlock(2, json::object(), 0.0f, kFlockY));
    ASSERT_TRUE(rig.Started());
    FlockComp* flock = FlockGasRig::FlockOf("Flock");
    std::vector<GameObject*> birds = FlockGasRig::Birds();
    ASSERT_EQ(birds.size(), 2u);
    Space* main = Scene::Instance()->GetFirstSpace();

    // A bird that goes leaves the flock's list.
    main->DestroyObject(birds[0]);
    // The list is checked only after this step, and birds[0] must not be used from here on.
    rig.Step();
    EXPECT_EQ(flock->mBirds.size(), 1u);
    EXPECT_EQ(flock->mNumberOfBirds, 1);

    // The flock going first unlinks the bird, which then dies on its own.
    main->DestroyObject(EnemyRig::Find("Flock"));
    rig.Step();
    FlyingEnemyMachine* survivor = FlockGasRig::BirdMachine(birds[1]);
    ASSERT_TRUE(survivor);
    EXPECT_EQ(survivor->mFlock, nullptr);
    survivor->mHealth->mHealth = 0.0f;
    survivor->ChangeState("FlyingEnemyDie");
    rig.Step(40);
    EXPECT_TRUE(FlockGasRig::Birds().empty());
    // Only the bird that died leaves a head; the one destroyed directly left none.
    EXPECT_EQ(EnemyRig::Spawned("FlyingHead").size(), 1u);
}

// A value of the wrong type or a Position with too few numbers logs one line and leaves the field
// as it was, while the other keys are still read. The second half clones a flock and compares both
// as JSON.
TEST(FlockComp, ReadsWhatItCanAndCopiesItsKeys)
{
    struct Case
    {
        const char* key;
        json value;
        const char* reported;
    };
    for (const Case& c : {Case{"starting_pos", "left", "\"starting_pos\""}, Case{"starting_pos", {{"Position", {1.0}}}, "\"Position\""},
                          Case{"starting_pos", {{"Position", "far"}}, "\"Position\""},
                          Case{"number_of_birds", "three", "\"number_of_birds\""}})
    {
        SCOPED_TRACE(c.value.dump());
        FlockComp flock;
        flock.mStartingPos = {5.0f, 6.0f};
        flock.mNumberOfBirds = 2;
        // Counted first because lines from earlier rows may still be there; only the increase
        // belongs to this row.
        const size_t lines = SteppedEngine::ConsoleLinesWith(c.reported).size();
        flock.FromJson({{c.key, c.value}, {"width_range", 70.0}});
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith(c.reported).size(), lines + 1);
        EXPECT_EQ(flock.mStartingPos, glm::vec2(5.0f, 6.0f));
        EXPECT_EQ(flock.mNumberOfBirds, 2);
        EXPECT_EQ(flock.mWidthRange, 70.0f);
    }
    FlockComp flock;
    flock.FromJson(FlockKeys(4, {{"starting_pos", {{"Position", {-3.0, 8.0}}}}}));
    flock.mAttackToken = false;
    std::unique_ptr<IComp> copy(flock.CloneComponent());
    auto* copied = dynamic_cast<FlockComp*>(copy.get());
    ASSERT_TRUE(copied);
    json a, b;
    flock.ToJson(a);
    copied->ToJson(b);
    // The uid is the one key allowed to differ between a flock and its clone.
    a.erase("mUID");
    b.erase("mUID");
    EXPECT_EQ(a, b);
    EXPECT_EQ(copied->mStartingPos, glm::vec2(-3.0f, 8.0f));
    EXPECT_FALSE(copied->mAttackToken);
}
} // namespace
