/*
 * Checks how a group of toads shares tickets: where the toads spawn, who gets a ticket next, what
 * a random event does, and how group and toads outlive each other. Most tests build a rig around
 * one object called "Group", assert that it started, and only then fetch the ticketer through
 * static lookups that take no rig. They then call the ticketer's methods directly or step the rig,
 * and read its toad list, its queue and the toads' ticket flags. The test of reading and copying
 * works on bare GasTicketer objects instead.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Game/Enemies/GasTicketer.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/FlockGasRig.h"

namespace
{
using json = nlohmann::json;

// Both timers get 1000 s, far longer than any test steps, so tickets and events come only from the
// tests' own calls. Keys in more replace those of the same name whole: a nested object is not
// merged with the one here.
json Keys(int toads, const json& more = json::object())
{
    json keys = {{"mNumOfToads", toads},       {"mOffSet", {50.0, 30.0}},
                 {"mArea", {300.0, 100.0}},     {"TicketsTimer", {{"MaximumTime", 1000.0}}},
                 {"EventTimer", {{"MaximumTime", 1000.0}}}};
    keys.update(more);
    return keys;
}

// The group stands at x = 100 and height kToadY. With the offset (50, 30) its area is centred on
// (150, kToadY + 30).
std::vector<json> Group(int toads, const json& more = json::object())
{
    return {FlockGasRig::Ticketer("Group", 700, 100, FlockGasRig::kToadY, Keys(toads, more))};
}

// Flags in the order of mEnemies, not of the queue, so an index keeps meaning the same toad while
// the queue turns.
std::vector<bool> Tickets(const GasTicketer& group)
{
    std::vector<bool> tickets;
    for (GameObject* toad : group.mEnemies)
        tickets.push_back(FlockGasRig::ToadMachine(toad)->mTicket);
    return tickets;
}

TEST(GasTicketer, SpawnsEvenToadsRightAndOddLeftAtItsOwnHeight)
{
    FlockGasRig rig(Group(4));
    ASSERT_TRUE(rig.Started());
    GasTicketer* group = FlockGasRig::TicketerOf("Group");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->mEnemies.size(), 4u);
    ASSERT_EQ(group->mTicketQueue.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        GasEnemyMachine* toad = FlockGasRig::ToadMachine(group->mEnemies[i]);
        EXPECT_EQ(group->mTicketQueue[i], toad);
        EXPECT_EQ(toad->mTicketer, group);
        EXPECT_EQ(toad->mAreaCentre, glm::vec2(150.0f, FlockGasRig::kToadY + 30.0f));
        EXPECT_EQ(toad->mAreaSize, glm::vec2(300.0f, 100.0f));
        const glm::vec3 at = toad->GetPosition();
        // The area is 300 wide around x = 150, so its right half runs from 150 to 300 and its left
        // half from 0 to 150.
        if (i % 2 == 0)
        {
            EXPECT_GE(at.x, 150.0f);
            EXPECT_LE(at.x, 300.0f);
        }
        else
        {
            EXPECT_GE(at.x, 0.0f);
            EXPECT_LE(at.x, 150.0f);
        }
        // The area's centre lies 30 higher, so a tolerance of 2 tells the ticketer's own height
        // from the area's.
        EXPECT_NEAR(at.y, FlockGasRig::kToadY, 2.0f);
        EXPECT_EQ(toad->mGasClouds.size(), GasEnemyMachine::kCloudCount);
    }
    // 25 clouds and 5 puffs a toad, all switched off.
    const std::vector<GameObject*> clouds = EnemyRig::Spawned("GasCloudHitbox");
    EXPECT_EQ(clouds.size(), 100u);
    EXPECT_EQ(EnemyRig::Spawned("GasExplosion").size(), 20u);
    EXPECT_TRUE(std::none_of(clouds.begin(), clouds.end(), [](GameObject* cloud) { return cloud->IsEnabled(); }));
}

TEST(GasTicketer, HandsTicketsFrontToBackAndHitToadsToTheBack)
{
    FlockGasRig rig(Group(3));
    ASSERT_TRUE(rig.Started());
    GasTicketer& group = *FlockGasRig::TicketerOf("Group");
    // A copy, since GiveTickets reorders the group's queue and each case has to start again from
    // the spawn order.
    const std::deque<GasEnemyMachine*> spawned = group.mTicketQueue;
    GasEnemyMachine* a = spawned[0];
    GasEnemyMachine* b = spawned[1];
    GasEnemyMachine* c = spawned[2];
    struct Case
    {
        int count;
        std::vector<bool> tickets;
        std::deque<GasEnemyMachine*> queue;
    };
    // Beyond the queue's length the result is that of handing them one by one.
    const Case cases[] = {
        {-1, {false, false, false}, {a, b, c}}, {0, {false, false, false}, {a, b, c}},
        {1, {true, false, false}, {b, c, a}},   {2, {true, true, false}, {c, a, b}},
        {3, {true, true, true}, {a, b, c}},     {5, {true, true, true}, {c, a, b}},
        {2000000000, {true, true, true}, {c, a, b}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.count);
        group.mTicketQueue = spawned;
        for (GasEnemyMachine* toad : spawned)
            toad->mTicket = false;
        // A value other than zero, so that a restarted timer can be told from an untouched one. No
        // frame runs before the check, which is why exact comparison works.
        group.TicketsTimer.mElapsed = 0.5f;
        group.GiveTickets(k.count);
        EXPECT_EQ(Tickets(group), k.tickets);
        EXPECT_EQ(group.mTicketQueue, k.queue);
        EXPECT_EQ(group.TicketsTimer.mElapsed, k.count > 0 ? 0.0f : 0.5f);
    }
    // A hit toad goes to the back with a ticket, restarting the interval.
    group.mTicketQueue = spawned;
    for (GasEnemyMachine* toad : spawned)
        toad->mTicket = false;
    group.TicketsTimer.mElapsed = 0.5f;
    group.OnEnemyHit(a);
    EXPECT_EQ(group.mTicketQueue, (std::deque<GasEnemyMachine*>{b, c, a}));
    EXPECT_TRUE(a->mTicket);
    EXPECT_EQ(group.TicketsTimer.mElapsed, 0.0f);
}

// The two probabilities share one roll from 1 to 100, stacked: up to 30 shuffles, the next 20 (31
// to 50) hand out tickets, and above 50 nothing happens. The cases sit on both sides of each
// border.
TEST(GasTicketer, EventsShuffleOrHandOutSeveralByTheirRoll)
{
    FlockGasRig rig(Group(4, {{"mShuffleProbability", 30}, {"mMultiTicketProbability", 20}, {"mMaxTickets", 2}}));
    ASSERT_TRUE(rig.Started());
    GasTicketer& group = *FlockGasRig::TicketerOf("Group");
    const std::deque<GasEnemyMachine*> spawned = group.mTicketQueue;
    enum Outcome
    {
        kShuffle,
        kTickets,
        kNothing
    };
    struct Case
    {
        int r;
        Outcome outcome;
    };
    for (const Case& c : {Case{1, kShuffle}, Case{30, kShuffle}, Case{31, kTickets}, Case{50, kTickets},
                          Case{51, kNothing}, Case{100, kNothing}})
    {
        SCOPED_TRACE(c.r);
        group.mTicketQueue = spawned;
        for (GasEnemyMachine* toad : spawned)
            toad->mTicket = false;
        group.RunEvent(c.r);
        const std::vector<bool> tickets = Tickets(group);
        const int given = static_cast<int>(std::count(tickets.begin(), tickets.end(), true));
        EXPECT_EQ(given, c.outcome == kTickets ? 2 : 0);
        // Sorting both queues compares their members without their order: no event may lose or
        // double a toad.
        std::deque<GasEnemyMachine*> sorted = group.mTicketQueue;
        std::deque<GasEnemyMachine*> original = spawned;
        std::sort(sorted.begin(), sorted.end());
        std::sort(original.begin(), original.end());
        EXPECT_EQ(sorted, original);
        // Only here is the order certain. A shuffle of four can land on the old order by chance,
        // so a changed order is not demanded of it.
        if (c.outcome == kNothing)
        {
            EXPECT_EQ(group.mTicketQueue, spawned);
        }
    }
}

TEST(GasTicketer, AToadWithoutATicketIsFrozenUntilItGetsOne)
{
    // Equal least and greatest jump velocities leave no spread, and the 0.1 s jump timer is short
    // enough for the ten steps after the ticket.
    FlockGasRig rig(Group(1), {{"mMinJumpVelocity", 200.0}, {"mMaxJumpVelocity", 200.0},
                               {"mJumpTimer", {{"MaximumTime", 0.1}}}});
    ASSERT_TRUE(rig.Started());
    GasTicketer& group = *FlockGasRig::TicketerOf("Group");
    GasEnemyMachine* toad = FlockGasRig::ToadMachine(group.mEnemies.at(0));
    // Lets the toad settle before its position is taken as the reference.
    rig.Step(5);
    const glm::vec3 at = toad->GetPosition();
    const float attackBefore = toad->mAttackTimer.mElapsed;
    // Sixty steps are about one second, ten times the jump timer, so a toad that was free to hop
    // would have done so.
    rig.Step(60);
    EXPECT_EQ(toad->GetCurrentStateName(), "GasEnemyIdle");
    EXPECT_NEAR(toad->GetPosition().x, at.x, 0.01f);
    // Its attack timer counts all the same.
    EXPECT_NEAR(toad->mAttackTimer.mElapsed - attackBefore, 1.0f, 0.02f);
    group.GiveTicket();
    rig.Step(10);
    // With the ticket it hops, or attacks when its drawn attack time ran out meanwhile.
    const std::string state = toad->GetCurrentStateName();
    EXPECT_TRUE(state == "GasEnemyJump" || state == "GasEnemyAttack") << state;
}

TEST(GasTicketer, GoesWithItsLastToadAndSpawnsNothingFromANegativeCount)
{
    struct Case
    {
        int toads;
        bool warned;
    };
    // Both counts leave the group without toads, and its object is gone within two steps. Only the
    // negative one is reported, with a single console line.
    for (const Case& c : {Case{0, false}, Case{-2, true}})
    {
        SCOPED_TRACE(c.toads);
        FlockGasRig rig(Group(c.toads));
        ASSERT_TRUE(rig.Started());
        rig.Step(2);
        EXPECT_EQ(EnemyRig::Find("Group"), nullptr);
        EXPECT_TRUE(FlockGasRig::Toads().empty());
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith("\"mNumOfToads\" is -2").size(), c.warned ? 1u : 0u);
    }
}

TEST(GasTicketer, ReadsWhatItCanAndCopiesItsKeys)
{
    struct Case
    {
        const char* key;
        json value;
    };
    // Each row gives one key a value of the wrong shape: too short, a string, partly numeric, a
    // number or an array in place of a timer object.
    for (const Case& c : {Case{"mOffSet", {1.0}}, Case{"mOffSet", "far"}, Case{"mArea", {1.0, "b"}},
                          Case{"TicketsTimer", 3.0}, Case{"EventTimer", json::array()}})
    {
        SCOPED_TRACE(c.key);
        GasTicketer group;
        // Presets that differ from the rows' numbers: reading {1.0} halfway would leave an x of 1
        // instead of 5, so a bad pair must be dropped whole.
        group.mOffSet = {5.0f, 6.0f};
        group.mArea = {7.0f, 8.0f};
        group.TicketsTimer.mMaximumTime = 2.0f;
        group.EventTimer.mMaximumTime = 3.0f;
        // Counted beforehand because two rows share the key "mOffSet", and lines from an earlier
        // row must not count for a later one.
        const size_t lines = SteppedEngine::ConsoleLinesWith(c.key).size();
        group.FromJson({{c.key, c.value}, {"mNumOfToads", 3}});
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith(c.key).size(), lines + 1);
        EXPECT_EQ(group.mOffSet, glm::vec2(5.0f, 6.0f));
        EXPECT_EQ(group.mArea, glm::vec2(7.0f, 8.0f));
        EXPECT_EQ(group.TicketsTimer.mMaximumTime, 2.0f);
        EXPECT_EQ(group.EventTimer.mMaximumTime, 3.0f);
        // The bad key must not stop the good one beside it from being read.
        EXPECT_EQ(group.mNumOfToads, 3);
    }
    GasTicketer group;
    group.FromJson(Keys(6, {{"mShuffleProbability", 30}, {"mMaxTickets", 2}}));
    std::unique_ptr<IComp> copy(group.CloneComponent());
    auto* copied = dynamic_cast<GasTicketer*>(copy.get());
    ASSERT_TRUE(copied);
    json a, b;
    group.ToJson(a);
    copied->ToJson(b);
    EXPECT_EQ(a, b);
    // Equal output alone would also come from two objects that both lost the count, so the copy's
    // value is checked directly.
    EXPECT_EQ(copied->mNumOfToads, 6);
}

TEST(GasTicketer, TicketerAndToadsMayGoInEitherOrder)
{
    FlockGasRig rig(Group(2));
    ASSERT_TRUE(rig.Started());
    GasTicketer* group = FlockGasRig::TicketerOf("Group");
    // A copy, because the group's own list shrinks when a toad is destroyed and toads[1] is still
    // needed afterwards.
    std::vector<GameObject*> toads = group->mEnemies;
    Space* main = Scene::Instance()->GetFirstSpace();
    main->DestroyObject(toads[0]);
    // The group's lists are checked after a step: by then the destroyed toad has to be out of both
    // the list and the queue.
    rig.Step();
    EXPECT_EQ(group->mEnemies.size(), 1u);
    EXPECT_EQ(group->mTicketQueue.size(), 1u);
    GasEnemyMachine* survivor = FlockGasRig::ToadMachine(toads[1]);
    ASSERT_TRUE(survivor);
    // Pushes the attack timer past its end before the group goes, so the freed toad has an attack
    // due at once.
    survivor->mAttackTimer.mElapsed = 100.0f;
    main->DestroyObject(EnemyRig::Find("Group"));
    rig.Step();
    EXPECT_EQ(survivor->mTicketer, nullptr);
    // Without a ticketer it is never frozen: its expired attack timer wins over its jump.
    rig.Step(2);
    EXPECT_EQ(survivor->GetCurrentStateName(), "GasEnemyAttack");
}
} // namespace
