#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "EnemyKinds.h"
#include "Game/Enemies/BasicEnemyAttack.h"
#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Game/Enemies/BasicTicketer.h"
#include "Space/Space.h"

namespace
{
using json = nlohmann::json;

// Wakes within 150, waits in an attack box of 60 by 80, lunges briefly, rests 0.5 s.
const json kMember = {{"mSleepDetectionRange", 150.0}, {"mChaseSpeed", 100.0},     {"mMoveSpeed", 200.0},
                      {"mAttackRange.x", 60.0},        {"mAttackRange.y", 80.0},   {"mAttackCooldown", 0.5},
                      {"mBackwardsDistance", 10.0},    {"mBackAttackSpeed", 100.0}, {"mShakingDuration", 0.1},
                      {"mJumpAttackSpeed", 300.0},     {"mAttackDistance", 20.0},  {"mStunDuration", 0.2}};

json Group(float scapeRange = 1000.0f, float timeToDeactivate = 100.0f)
{
    return EnemyKinds::Ticketer("Group", 950, "BasicTicketer",
                                {{"positions", {{{"X", 300}, {"Y", -40}}, {{"X", 380}, {"Y", -40}}, {{"X", 460}, {"Y", -40}}}},
                                 {"mNumberOfEnemies", 5},
                                 {"mScapeRange", scapeRange},
                                 {"mTimeToDeactivate", timeToDeactivate}});
}

BasicTicketer* Leader()
{
    GameObject* group = SteppedEngine::Find("Group");
    return group ? group->GetComponent<BasicTicketer>() : nullptr;
}

void MovePlayer(float x, float y)
{
    PlayerRig::Player()->GetComponent<TransformComponent>()->SetWorldPosition({x, y, 0.0f});
}

// The group's ticket invariant: taken exactly with a holder, and only the holder flagged.
void ExpectOneTicket(const BasicTicketer& group, const std::string& when)
{
    EXPECT_EQ(group.mTicketTaken, group.mHolder != nullptr) << when;
    for (BasicEnemyTicketMachine* member : group.mMembers)
        EXPECT_EQ(member->mHasTicket, member == group.mHolder) << when;
}
} // namespace

// Three positions with a count of five: three members, asleep at their spawn points.
TEST(TicketGroupTest, OneMemberPerListedPosition)
{
    PlayerRig rig(EnemyKinds::Place({Group()}), EnemyKinds::Files(kMember));
    ASSERT_TRUE(rig.Started());
    BasicTicketer* group = Leader();
    ASSERT_EQ(group->mMembers.size(), 3u);
    EXPECT_EQ(group->mPlaces.mNumberOfEnemies, 5) << "kept as read";
    const float xs[] = {300.0f, 380.0f, 460.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(group->mMembers[i]->mTicketer, group);
        EXPECT_FLOAT_EQ(group->mMembers[i]->mSpawnPosition.x, xs[i]);
        EXPECT_EQ(group->mMembers[i]->GetCurrentStateName(), "Idle");
    }
    EXPECT_FALSE(group->mActive);
    ExpectOneTicket(*group, "asleep");
}

// The player near one member wakes the group with that member holding the ticket; while they
// fight, at most one member attacks at a time and the ticket stays with one member at most.
TEST(TicketGroupTest, WakingTogetherAndOneAttackerAtATime)
{
    PlayerRig rig(EnemyKinds::Place({Group()}), EnemyKinds::Files(kMember));
    ASSERT_TRUE(rig.Started());
    BasicTicketer* group = Leader();
    BasicEnemyTicketMachine* nearest = group->mMembers[0];
    MovePlayer(200, -40);
    rig.Step(3);
    EXPECT_TRUE(group->mActive);
    for (BasicEnemyTicketMachine* member : group->mMembers)
        EXPECT_NE(member->GetCurrentStateName(), "Idle");
    EXPECT_EQ(group->mHolder, nearest);
    // A resting attacker has given its ticket back; the one lunging holds it.
    auto lunging = [](BasicEnemyTicketMachine* m) {
        auto* attack = dynamic_cast<BasicEnemyAttack*>(m->GetCurrentState());
        return attack && attack->mLunging;
    };
    int attackFrames = 0;
    for (int frame = 0; frame < 300; ++frame)
    {
        rig.Step(1);
        const auto attackers = std::count_if(group->mMembers.begin(), group->mMembers.end(), lunging);
        EXPECT_LE(attackers, 1) << "frame " << frame;
        attackFrames += attackers > 0;
        ExpectOneTicket(*group, "frame " + std::to_string(frame));
    }
    EXPECT_GT(attackFrames, 0);
}

// The player beyond the escape range for longer than the deactivation time sends every member
// home, attacker included, and nobody keeps the ticket.
TEST(TicketGroupTest, EscapeTimeoutSendsEveryoneHome)
{
    PlayerRig rig(EnemyKinds::Place({Group(100.0f, 0.5f)}), EnemyKinds::Files(kMember));
    ASSERT_TRUE(rig.Started());
    BasicTicketer* group = Leader();
    MovePlayer(250, -40);
    rig.Step(60);
    ASSERT_TRUE(group->mActive);
    for (int frame = 0; frame < 40; ++frame)
    {
        MovePlayer(-800, 400);
        rig.Step(1);
    }
    EXPECT_FALSE(group->mActive);
    EXPECT_FALSE(group->mTicketTaken);
    for (BasicEnemyTicketMachine* member : group->mMembers)
    {
        EXPECT_TRUE(member->GetCurrentStateName() == "DoPath" || member->GetCurrentStateName() == "Idle")
            << member->GetCurrentStateName();
        EXPECT_FALSE(member->mHasTicket);
    }
}

// A beaten holder leaves the group and frees the ticket before its death.
TEST(TicketGroupTest, ABeatenHolderFreesTheTicket)
{
    PlayerRig rig(EnemyKinds::Place({Group(), EnemyKinds::PlayerHit("Sword", 900, -900, 300, 50, {{"Damage", 20.0}})}),
                  EnemyKinds::Files(kMember));
    ASSERT_TRUE(rig.Started());
    BasicTicketer* group = Leader();
    MovePlayer(200, -40);
    rig.Step(3);
    BasicEnemyTicketMachine* holder = group->mHolder;
    ASSERT_NE(holder, nullptr);
    const glm::vec3 at = holder->GetOwner()->GetComponent<TransformComponent>()->GetWorldPosition();
    SteppedEngine::Find("Sword")->GetComponent<TransformComponent>()->SetWorldPosition(at);
    rig.Step(3);
    EXPECT_EQ(group->mMembers.size(), 2u);
    EXPECT_EQ(std::find(group->mMembers.begin(), group->mMembers.end(), holder), group->mMembers.end());
    EXPECT_EQ(group->mHolder, nullptr);
    EXPECT_FALSE(group->mTicketTaken);
    ExpectOneTicket(*group, "after the holder was beaten");
    rig.Step(60);
    // The others fight on with the free ticket; the beaten one is gone, and so is the group's link.
    ExpectOneTicket(*group, "later");
}

// A member placed without a group wakes and attacks on its own.
TEST(TicketGroupTest, AMemberWithoutAGroupFightsAlone)
{
    PlayerRig rig(EnemyKinds::Place({EnemyKinds::TicketMember("Loner", 700, 300, kMember)}), EnemyKinds::Files(kMember));
    ASSERT_TRUE(rig.Started());
    MovePlayer(200, -40);
    bool attacked = false;
    for (int frame = 0; frame < 200 && !attacked; ++frame)
    {
        rig.Step(1);
        attacked = EnemyKinds::MachineOf(SteppedEngine::Find("Loner"), "BasicEnemyTicketMachine")->GetCurrentStateName() ==
                   "Attack";
    }
    EXPECT_TRUE(attacked);
}

// "positions" in files: written as null when empty and read back empty; an entry without numeric
// "X" and "Y" is skipped with one console line; the count stays as read.
TEST(TicketGroupTest, PositionsInFiles)
{
    BasicTicketer empty;
    json written;
    empty.ToJson(written);
    EXPECT_TRUE(written.at("positions").is_null());
    BasicTicketer back;
    back.FromJson(written);
    EXPECT_TRUE(back.mPlaces.mPositions.empty());

    struct Row
    {
        json positions;
        size_t kept;
        size_t lines;
    };
    const Row rows[] = {
        {json::array({{{"X", 1}, {"Y", 2}}, {{"X", 3}, {"Y", 4}}}), 2, 0},
        {json::array({{{"X", 1}}, {{"X", "a"}, {"Y", 2}}, {{"X", 5}, {"Y", 6}}, 7}), 1, 1},
    };
    for (const Row& row : rows)
    {
        const size_t before = SteppedEngine::ConsoleLinesWith("\"positions\" entries").size();
        BasicTicketer group;
        group.FromJson({{"positions", row.positions}, {"mNumberOfEnemies", 4}});
        EXPECT_EQ(group.mPlaces.mPositions.size(), row.kept) << row.positions.dump();
        EXPECT_EQ(group.mPlaces.mNumberOfEnemies, 4);
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith("\"positions\" entries").size() - before, row.lines);
    }
}
