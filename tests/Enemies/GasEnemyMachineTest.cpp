/*
 * Follows a toad through its life in a group: sitting, hopping, attacking with gas, being knocked
 * back, fleeing and dying. Each rig test makes a group of one toad whose own timers are too long
 * to matter, so a ticket comes from a hit or from the test itself. A hit leads to a reset state
 * with an optional knock-back, then to a flight that leaves clouds from a pool, and at last to
 * idle. Tests lengthen or expire the toad's timers by hand to keep other behaviour out of the
 * frames they measure. The last test needs no scene and covers reading and cloning the machine.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Enemies/GasEnemyJump.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Game/Enemies/GasEnemyRunFromPlayer.h"
#include "Game/Enemies/GasTicketer.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/FlockGasRig.h"

namespace
{
using json = nlohmann::json;

// One toad of a group at x (the group's area is 300 wide each side of x), its tickets only by hand.
std::vector<json> OneToad(float x, const json& sword = json(), float swordWidth = 60.0f)
{
    // Both group timers outlast any test here, so the group does not hand out a ticket or start an
    // event in the middle of a measurement.
    std::vector<json> objects = {FlockGasRig::Ticketer(
        "Group", 700, x, FlockGasRig::kToadY,
        {{"mNumOfToads", 1}, {"mArea", {300.0, 100.0}}, {"TicketsTimer", {{"MaximumTime", 1000.0}}},
         {"EventTimer", {{"MaximumTime", 1000.0}}}})};
    // A null JSON value, the default, means no sword is made. A test that calls Strike has to pass
    // one, because Strike places it by name.
    if (!sword.is_null())
        objects.push_back(EnemyRig::PlayerHitbox("Sword", 950, 3000, 3000, swordWidth, 60, sword));
    return objects;
}

GasEnemyMachine* TheToad()
{
    // Null when no toad exists. The pointer belongs to the toad's object, so it must not be used
    // once the toad has burst.
    const std::vector<GameObject*> toads = FlockGasRig::Toads();
    return toads.empty() ? nullptr : FlockGasRig::ToadMachine(toads.front());
}

// Touches the toad with the sword for a frame, then puts the sword away.
void Strike(FlockGasRig& rig, GasEnemyMachine& toad)
{
    // The damage has landed when this returns, but the state changes in a later step, so callers
    // step once more before they check it.
    EnemyRig::Place("Sword", glm::vec2(toad.GetPosition()));
    rig.Step();
    EnemyRig::Place("Sword", {3000.0f, 3000.0f});
}

TEST(GasEnemyJump, PicksASpeedThatKeepsTheHopInsideTheArea)
{
    struct Case
    {
        const char* name;
        float speed;     // both jump speeds
        float areaSize;  // the area's half width
        float fromCentre;
        bool right;
        float expected; // < 0: only finite and inside
    };
    // With the toad 10 left of the centre and hopping right, 400 would reach 390, past 300;
    // halved, 200 reaches 190 and fits. From the centre with a half width of 100, 400 and 200 fail
    // and 100 lands exactly on the edge, which counts as inside. No speed fits a negative area, so
    // 0 comes back. A hop to the left also returns a positive speed.
    const Case cases[] = {
        {"halved once", 400.0f, 300.0f, -10.0f, true, 200.0f},
        {"halved once to the left", 400.0f, 300.0f, 10.0f, false, 200.0f},
        {"inside as drawn", 400.0f, 1000.0f, -10.0f, true, 400.0f},
        {"halved twice", 400.0f, 100.0f, 0.0f, true, 100.0f},
        {"a negative area cannot be kept", 400.0f, -300.0f, -10.0f, true, 0.0f},
        {"a huge speed comes down", 1e30f, 300.0f, -10.0f, true, -1.0f},
    };
    FlockGasRig rig(OneToad(0.0f));
    ASSERT_TRUE(rig.Started());
    rig.Step(3);
    GasEnemyMachine* toad = TheToad();
    ASSERT_TRUE(toad);
    auto* jump = dynamic_cast<GasEnemyJump*>(toad->FindState("GasEnemyJump"));
    ASSERT_TRUE(jump);
    // Measured from where the pick measures: the collider's centre, which the collision pass
    // last placed. A toad that started a hop in the first frames has moved on from it since.
    auto* collider = toad->GetOwner()->GetComponent<Collider>();
    ASSERT_TRUE(collider);
    const float x = EnemyRules::Centre(*collider).x;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Equal limits leave the random draw one outcome, so the halvings can be counted.
        toad->mMinJumpVelocity = toad->mMaxJumpVelocity = c.speed;
        // The area is moved, not the toad: the centre is put where the toad lies fromCentre away
        // from it. A value of -10 puts the centre 10 to the toad's right.
        toad->mAreaCentre.x = x - c.fromCentre;
        toad->mAreaSize.x = c.areaSize;
        const float v = jump->PickJumpVelocity(c.right);
        if (c.expected >= 0.0f)
            EXPECT_FLOAT_EQ(v, c.expected);
        else
        {
            EXPECT_TRUE(std::isfinite(v));
            // Speed and distance are compared directly, as a speed of v is taken to reach v units.
            // The huge row hops right, so the right edge is the one to test.
            EXPECT_LE(x + v, toad->mAreaCentre.x + c.areaSize);
            EXPECT_GT(v, 0.0f);
        }
    }
}

TEST(GasEnemyMachine, AHitKnocksTheToadBackThenItFleesLeavingCloudsInPoolOrder)
{
    // A thin sword: the knock-back ends 110 right of the player, two hops short of 300.
    FlockGasRig rig(OneToad(100.0f, {{"Damage", 3.0}, {"Knocback", true}, {"KnockbackTime", 0.2}}, 10.0f));
    ASSERT_TRUE(rig.Started());
    rig.Enemies().HoldPlayerAt({0.0f, -40.0f});
    rig.Step(3);
    GasEnemyMachine* toad = TheToad();
    ASSERT_TRUE(toad);
    // The hit below hands the toad a ticket, and a ticketed toad attacks once this timer has run.
    // The long time keeps an attack from breaking into the flight.
    toad->mAttackTimer.mMaximumTime = 1000.0f;
    Strike(rig, *toad);
    // The first contact cuts the sword; the hit hands a ticket at once.
    EXPECT_FLOAT_EQ(toad->mHealth->mHealth, 8.0f);
    EXPECT_TRUE(toad->mTicket);
    EXPECT_EQ(EnemyRig::Find("Sword")->GetComponent<Hitbox>()->Damage, 2.0f);
    rig.Step();
    ASSERT_EQ(toad->GetCurrentStateName(), "GasEnemyReset");
    // The player faces right: the knock-back aims the sword's width and 100 right of the player.
    float knockedTo = toad->GetPosition().x;
    // The position is taken before each step, so the value left is the last one seen in the reset
    // state, without movement from the flight. Twenty frames are enough for a knock-back of 0.2
    // seconds, which is 12.
    for (int i = 0; i < 20 && toad->GetCurrentStateName() == "GasEnemyReset"; ++i)
    {
        knockedTo = toad->GetPosition().x;
        rig.Step();
    }
    EXPECT_NEAR(knockedTo, 110.0f, 15.0f);
    ASSERT_EQ(toad->GetCurrentStateName(), "GasEnemyRunFromPlayer");

    // Clouds in the order they were first seen enabled. A cloud stays enabled for many frames, so
    // the search keeps it from being listed twice.
    std::vector<GameObject*> used;
    for (int i = 0; i < 300 && toad->GetCurrentStateName() == "GasEnemyRunFromPlayer"; ++i)
    {
        rig.Step();
        for (size_t k = 0; k < toad->mGasClouds.size(); ++k)
            if (toad->mGasClouds[k]->IsEnabled() && std::find(used.begin(), used.end(), toad->mGasClouds[k]) == used.end())
                used.push_back(toad->mGasClouds[k]);
    }
    EXPECT_EQ(toad->GetCurrentStateName(), "GasEnemyIdle");
    // The flight ends once the toad is 300 or more from the player, and the ticket from the hit is
    // given up with it.
    EXPECT_GE(std::abs(toad->GetPosition().x), 300.0f);
    EXPECT_GT(toad->GetPosition().x, 0.0f);
    EXPECT_FALSE(toad->mTicket);
    // Two clouds are the least that can show an order; with one, the loop below would prove
    // little.
    ASSERT_GE(used.size(), 2u);
    for (size_t k = 0; k < used.size(); ++k)
        EXPECT_EQ(used[k], toad->mGasClouds[k]) << k;
    // Each touched platform is kept once.
    EXPECT_EQ(toad->mPlatforms.size(), 1u);
}

TEST(GasEnemyMachine, AFleeingToadTurnsBackAtAPlatformsEdge)
{
    // Knocked back to 160 right of the player (760), the first hop lands short of the floor's end
    // (1000), where the probe 200 ahead finds nothing.
    FlockGasRig rig(OneToad(660.0f, {{"Damage", 1.0}, {"Knocback", true}, {"KnockbackTime", 0.05}}));
    ASSERT_TRUE(rig.Started());
    rig.Enemies().HoldPlayerAt({600.0f, -40.0f});
    rig.Step(3);
    GasEnemyMachine* toad = TheToad();
    toad->mAttackTimer.mMaximumTime = 1000.0f;
    auto* flight = dynamic_cast<GasEnemyRunFromPlayer*>(toad->FindState("GasEnemyRunFromPlayer"));
    Strike(rig, *toad);
    bool turned = false;
    float furthest = 0.0f;
    for (int i = 0; i < 240 && !turned; ++i)
    {
        rig.Step();
        furthest = std::max(furthest, toad->GetPosition().x);
        // The loop stops in the first frame that reports a turn, so the direction and facing
        // checked below are those of the turn itself.
        turned = flight->mTurned;
    }
    ASSERT_TRUE(turned);
    EXPECT_LT(furthest, EnemyRig::kFloorEnd);
    EXPECT_EQ(flight->mDirection, -1.0f);
    EXPECT_FALSE(toad->mFacingRight);
}

TEST(GasEnemyMachine, AKnockBackWithoutTimeOrWithoutItsHitterMovesNothing)
{
    struct Case
    {
        const char* name;
        float knockbackTime;
        bool destroyHitter;
    };
    // A time of zero or less cannot be used to spread a movement over frames, and a destroyed
    // hitter gives nothing to aim by. In each case the toad must still pass through the reset
    // state and start to flee.
    for (const Case& c : {Case{"no time", 0.0f, false}, Case{"negative time", -1.0f, false},
                          Case{"hitter gone", 0.3f, true}})
    {
        SCOPED_TRACE(c.name);
        FlockGasRig rig(OneToad(100.0f, {{"Damage", 1.0}, {"Knocback", true}, {"KnockbackTime", c.knockbackTime}}));
        ASSERT_TRUE(rig.Started());
        rig.Enemies().HoldPlayerAt({0.0f, -40.0f});
        rig.Step(3);
        GasEnemyMachine* toad = TheToad();
        toad->mAttackTimer.mMaximumTime = 1000.0f;
        const float x = toad->GetPosition().x;
        Strike(rig, *toad);
        // Destroyed between the contact and the step that shows the reset state, so the toad has
        // been hit by an object that no longer exists when the knock-back would be worked out.
        if (c.destroyHitter)
            Scene::Instance()->GetFirstSpace()->DestroyObject(EnemyRig::Find("Sword"));
        rig.Step();
        EXPECT_EQ(toad->GetCurrentStateName(), "GasEnemyReset");
        EXPECT_NEAR(toad->GetPosition().x, x, 0.01f);
        for (int i = 0; i < 25 && toad->GetCurrentStateName() == "GasEnemyReset"; ++i)
        {
            // Checked before the step, so a first hop of the flight is not mistaken for a
            // knock-back.
            EXPECT_NEAR(toad->GetPosition().x, x, 0.01f);
            rig.Step();
        }
        EXPECT_EQ(toad->GetCurrentStateName(), "GasEnemyRunFromPlayer");
    }
}

TEST(GasEnemyMachine, TheAttackPuffsBesideTheToadOnceItsTimerHasRun)
{
    FlockGasRig rig(OneToad(100.0f));
    ASSERT_TRUE(rig.Started());
    rig.Step(3);
    GasEnemyMachine* toad = TheToad();
    // Keeps the toad from hopping, so that it is still idle when the ticket arrives.
    toad->mJumpTimer.mMaximumTime = 1000.0f;
    // Expired while frozen: the first ticketed idle frame attacks.
    toad->mAttackTimer.mElapsed = toad->mAttackTimer.mMaximumTime + 1.0f;
    // Five frames with the attack timer expired but no ticket: the toad must stay idle, which
    // shows that the timer alone does not start an attack.
    rig.Step(5);
    EXPECT_EQ(toad->GetCurrentStateName(), "GasEnemyIdle");
    toad->mTicket = true;
    rig.Step(2);
    ASSERT_EQ(toad->GetCurrentStateName(), "GasEnemyAttack");
    // Whatever length the timer has after the attack starts must lie between 1 and 8.
    EXPECT_GE(toad->mAttackTimer.mMaximumTime, 1.0f);
    EXPECT_LE(toad->mAttackTimer.mMaximumTime, 8.0f);
    GameObject* puff = toad->mExplosions[0];
    // The puff does not appear as the attack begins but some frames into the animation, so it is
    // checked on both sides of that moment.
    EXPECT_FALSE(puff->IsEnabled());
    rig.Step(11);
    ASSERT_TRUE(puff->IsEnabled());
    const glm::vec3 at = toad->GetPosition();
    const glm::vec3 placed = puff->GetComponent<TransformComponent>()->GetWorldPosition();
    // The puff comes out behind the toad: one facing right at x = 100 puts it near 80, and one
    // facing left near 120.
    EXPECT_NEAR(placed.x, at.x + (toad->mFacingRight ? -20.0f : 20.0f), 2.0f);
    EXPECT_NEAR(placed.y, at.y + 55.0f, 2.0f);
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(toad->mExplosions[i]->IsEnabled());
    // Back to sitting once the attack animation has played.
    rig.Step(static_cast<int>(FlockGasRig::kAttackSeconds * 60.0f));
    EXPECT_EQ(toad->GetCurrentStateName(), "GasEnemyIdle");
}

TEST(GasEnemyMachine, ABeatenToadLeavesItsGroupThenBurstsAndTakesItsPoolsAlong)
{
    FlockGasRig rig(OneToad(100.0f, {{"Damage", 30.0}}));
    ASSERT_TRUE(rig.Started());
    rig.Step(3);
    GasEnemyMachine* toad = TheToad();
    GasTicketer* group = FlockGasRig::TicketerOf("Group");
    const float meter = PlayerRig::Meter()->GetTarget();
    Strike(rig, *toad);
    // The toad has left both the group's list and its ticket queue within the frame of the hit, a
    // step before the dying state is checked.
    EXPECT_TRUE(group->mEnemies.empty());
    EXPECT_TRUE(group->mTicketQueue.empty());
    rig.Step();
    ASSERT_EQ(toad->GetCurrentStateName(), "GasEnemyDie");
    EXPECT_NEAR(PlayerRig::Meter()->GetTarget() - meter, 5.0f, 1e-4f); // the hit's 1 and the kill's 4
    // The group goes once it has no toad left.
    rig.Step(2);
    EXPECT_EQ(EnemyRig::Find("Group"), nullptr);
    // Facing right: the arms land on the right and the legs on the left, every piece unflipped.
    toad->mSkeleton->mFlipX = true;
    // Kept in a local because the toad may be gone by the time the pieces are compared with it.
    const float toadX = toad->GetPosition().x;
    rig.Step(static_cast<int>(FlockGasRig::kDeathSeconds * 60.0f) + 2);
    for (const char* piece : {"GasArms", "GasBody", "GasLegs"})
    {
        ASSERT_EQ(EnemyRig::Spawned(piece).size(), 1u) << piece;
        EXPECT_FALSE(EnemyRig::Spawned(piece)[0]->GetComponent<Renderable>()->GetFlipX()) << piece;
    }
    EXPECT_GT(EnemyRig::Spawned("GasArms")[0]->GetComponent<TransformComponent>()->GetWorldPosition().x, toadX);
    EXPECT_LT(EnemyRig::Spawned("GasLegs")[0]->GetComponent<TransformComponent>()->GetWorldPosition().x, toadX);
    // One more frame lets the toad's object go, and its pooled clouds and explosions with it; left
    // behind, they would have no owner.
    rig.Step();
    EXPECT_TRUE(FlockGasRig::Toads().empty());
    EXPECT_TRUE(EnemyRig::Spawned("GasCloudHitbox").empty());
    EXPECT_TRUE(EnemyRig::Spawned("GasExplosion").empty());
}

TEST(GasEnemyMachine, ADestroyedPlatformIsNeverCastAgainst)
{
    FlockGasRig rig(OneToad(100.0f));
    ASSERT_TRUE(rig.Started());
    rig.Step(3);
    GasEnemyMachine* toad = TheToad();
    ASSERT_EQ(toad->LivePlatforms().size(), 1u);
    Scene::Instance()->GetFirstSpace()->DestroyObject(EnemyRig::Find("Platform"));
    // No step has run since the destruction, so the platform must drop out at once and not at the
    // next frame.
    EXPECT_TRUE(toad->LivePlatforms().empty());
    rig.Step();
    EXPECT_TRUE(toad->LivePlatforms().empty());
    // The toad's own list still holds an entry for the destroyed platform. Code that needs a
    // usable platform therefore has to go through LivePlatforms and not read mPlatforms directly.
    EXPECT_EQ(toad->mPlatforms.size(), 1u);
}

TEST(GasEnemyMachine, ReadsItsTimerOnlyFromAnObjectAndCopiesItWhole)
{
    GasEnemyMachine machine;
    machine.mJumpTimer.mMaximumTime = 2.0f;
    // The console may already hold such lines from earlier, so the test compares against this
    // count and expects exactly one more.
    const size_t lines = SteppedEngine::ConsoleLinesWith("\"mJumpTimer\"").size();
    // A number where an object belongs is reported and leaves the timer at 2, while the other key
    // in the same JSON is still read.
    machine.FromJson({{"mJumpTimer", 5.0}, {"mMinJumpVelocity", 50.0}});
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("\"mJumpTimer\"").size(), lines + 1);
    EXPECT_EQ(machine.mJumpTimer.mMaximumTime, 2.0f);
    EXPECT_EQ(machine.mMinJumpVelocity, 50.0f);
    // The minimum speed is absent here and must keep the 50 from the first read, which the copy
    // shows below.
    machine.FromJson({{"mJumpTimer", {{"MaximumTime", 1.5}}}, {"mMaxJumpVelocity", 90.0}});
    // Running values, not settings from JSON, so they show that the clone takes over the timer's
    // progress as well as its length.
    machine.mJumpTimer.mElapsed = 0.25f;
    machine.mJumpTimer.mStopped = true;
    // CloneMachine hands back a raw pointer that the caller has to delete, so it goes straight
    // into a unique_ptr.
    std::unique_ptr<StateMachine> copy(machine.CloneMachine());
    auto* copied = dynamic_cast<GasEnemyMachine*>(copy.get());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->mMinJumpVelocity, 50.0f);
    EXPECT_EQ(copied->mMaxJumpVelocity, 90.0f);
    EXPECT_EQ(copied->mJumpTimer.mMaximumTime, 1.5f);
    EXPECT_EQ(copied->mJumpTimer.mElapsed, 0.25f);
    EXPECT_TRUE(copied->mJumpTimer.mStopped);
    // The clone must come with its states in place, including a current one, without ever having
    // been in a scene.
    EXPECT_EQ(copied->GetCurrentStateName(), "GasEnemyIdle");
    EXPECT_TRUE(copied->FindState("PurificationState"));
}
} // namespace
