#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "EnemyKinds.h"
#include "Game/Enemies/BasicTicketer.h"
#include "Game/Enemies/ChargerEnemyCharge.h"
#include "Game/Enemies/ChargerEnemyMachine.h"
#include "Game/Enemies/ChargerTicketer.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/Mesh.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Space/Space.h"

namespace
{
using json = nlohmann::json;

ChargerEnemyMachine* Charger(const std::string& objectName = "Charger")
{
    return EnemyKinds::Machine<ChargerEnemyMachine>(SteppedEngine::Find(objectName), "ChargerEnemyMachine");
}

std::string Animation(ChargerEnemyMachine* charger)
{
    return charger && charger->mSkeleton ? charger->mSkeleton->GetCurrentAnimationName() : std::string();
}

// Sees 400 to each side; runs from 300 at growing speed.
json Runner()
{
    return {{"mViewRange.x", 400.0},       {"mViewRange.y", 100.0},       {"mStartingVelocity", 300.0},
            {"mChargeAcceleration", 10.0}, {"mEndVelocity", 900.0},       {"mPreparationTime", 0.2},
            {"mTimeStunned", 0.4},         {"mLookingRight", false},      {"mWaitingTime", 100.0}};
}

std::vector<ChargerEnemyMachine*> Members()
{
    std::vector<ChargerEnemyMachine*> members;
    for (GameObject* object : PlayerRig::ObjectsOfArchetype("Main", "ChargerEnemy"))
        if (auto* machine = EnemyKinds::Machine<ChargerEnemyMachine>(object, "ChargerEnemyMachine"))
            members.push_back(machine);
    return members;
}

size_t TicketHolders()
{
    const std::vector<ChargerEnemyMachine*> members = Members();
    return static_cast<size_t>(std::count_if(members.begin(), members.end(), [](auto* m) { return m->mHasTicket; }));
}
} // namespace

// All tuning 0: the charger stands in place, and frame by frame starts a walk and ends it.
TEST(ChargerTest, DefaultsWalkAndStopFrameByFrame)
{
    PlayerRig rig(EnemyKinds::Place({EnemyKinds::Charger("Charger", 700, 200)}), EnemyKinds::Files());
    ASSERT_TRUE(rig.Started());
    ASSERT_NE(Charger(), nullptr);
    const float x = SteppedEngine::Find("Charger")->GetComponent<TransformComponent>()->GetWorldPosition().x;
    std::vector<std::string> seen;
    for (int frame = 0; frame < 4; ++frame)
    {
        rig.Step(1);
        seen.push_back(Animation(Charger()));
        EXPECT_EQ(Charger()->GetCurrentStateName(), "ChargerEnemyIdle");
    }
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NE(seen[i], seen[i - 1]) << i;
    for (const std::string& animation : seen)
        EXPECT_TRUE(animation == "Charger_Walk" || animation == "Charger_Idle_02") << animation;
    EXPECT_NEAR(SteppedEngine::Find("Charger")->GetComponent<TransformComponent>()->GetWorldPosition().x, x, 0.5f);
}

// The player in the view box is seen unless a wall stands in between.
TEST(ChargerTest, AWallHidesThePlayer)
{
    struct Row
    {
        bool wall;
        const char* state;
    };
    for (const Row& row : {Row{false, "ChargerEnemyCharge"}, Row{true, "ChargerEnemyIdle"}})
    {
        std::vector<json> objects = {EnemyKinds::Charger("Charger", 700, 300, Runner())};
        if (row.wall)
            objects.push_back(EnemyKinds::Block("Cover", 950, 150, -20, 20, 120, "Wall"));
        PlayerRig rig(EnemyKinds::Place(objects), EnemyKinds::Files());
        ASSERT_TRUE(rig.Started());
        rig.Step(3);
        EXPECT_EQ(Charger()->GetCurrentStateName(), row.state) << "wall " << row.wall;
        EXPECT_FALSE(Charger()->mLookingRight);
    }
}

// A charge hurts the player once on its way through, runs on into the wall, stuns the charger and
// turns it about half-way through the stun; then it wanders again.
TEST(ChargerTest, OneHitPerChargeThenStunnedByTheWall)
{
    PlayerRig rig(EnemyKinds::Place({EnemyKinds::Charger("Charger", 700, 300, Runner())}), EnemyKinds::Files());
    ASSERT_TRUE(rig.Started());
    // Every hit the player's machine accepts stores the hitter's damage: cleared after each frame,
    // it counts the hits.
    std::string state;
    int hits = 0;
    for (int frames = 0; frames < 300 && state != "ChargerEnemyStunned"; ++frames)
    {
        rig.Step(1);
        if (PlayerRig::Machine()->mHitDamage == 7.0f)
            ++hits;
        PlayerRig::Machine()->mHitDamage = 0.0f;
        state = Charger()->GetCurrentStateName();
    }
    ASSERT_EQ(state, "ChargerEnemyStunned");
    EXPECT_EQ(hits, 1);
    EXPECT_LT(SteppedEngine::Find("Charger")->GetComponent<TransformComponent>()->GetWorldPosition().x, -500.0f);
    EXPECT_FALSE(Charger()->mLookingRight);
    rig.Step(14);
    EXPECT_TRUE(Charger()->mLookingRight) << "turned half-way";
    rig.Step(14);
    EXPECT_EQ(Charger()->GetCurrentStateName(), "ChargerEnemyIdle");
}

// A counted hit takes the full damage and the charger's own Hitbox leaves in the same contact
// dispatch, so it hurts nobody from that frame on. Coincident centres count as seen.
TEST(ChargerTest, HitsAndCoincidentCentres)
{
    PlayerRig rig(EnemyKinds::Place({EnemyKinds::Charger("Charger", 700, 300),
                                     EnemyKinds::PlayerHit("Sword", 900, 2000, -40, 50, {{"Damage", 3.0}})}),
                  EnemyKinds::Files());
    ASSERT_TRUE(rig.Started());
    GameObject* charger = SteppedEngine::Find("Charger");
    EXPECT_FLOAT_EQ(charger->GetComponent<Health>()->mHealth, 10.0f);
    ASSERT_NE(charger->GetComponent<Hitbox>(), nullptr);
    SteppedEngine::Find("Sword")->GetComponent<TransformComponent>()->SetWorldPosition({300, -40, 0});
    rig.Step(1);
    EXPECT_FLOAT_EQ(charger->GetComponent<Health>()->mHealth, 7.0f) << "hit in this frame";
    EXPECT_EQ(charger->GetComponent<Hitbox>(), nullptr) << "and its own hitbox gone with the hit";
    EXPECT_EQ(Charger()->GetCurrentStateName(), "ChargerEnemyIdle");

    // Put it on the player's centre: seen, and no direction is made up from a zero distance.
    const glm::vec3 player = PlayerRig::PlayerPosition();
    charger->GetComponent<TransformComponent>()->SetWorldPosition(player);
    rig.Step(1);
    charger->GetComponent<TransformComponent>()->SetWorldPosition(player);
    Charger()->mCollider->GetTransform().SetWorldPosition(player);
    Charger()->mPlayerCollider->GetTransform().SetWorldPosition(player);
    EXPECT_TRUE(Charger()->CanSeePlayer());
}

// Three positions, three chargers, one ticket. A member that leaves without dying (purified)
// leaves the group; the holder's stun hands the ticket to one of the members left; a holder that
// leaves takes the ticket with it; the group going first leaves the members nothing freed.
TEST(ChargerTest, GroupOfThreeOneTicketHandOverAndTeardown)
{
    const json fields = {{"positions", {{{"X", 500}, {"Y", -40}}, {{"X", 650}, {"Y", -40}}, {{"X", 800}, {"Y", -40}}}},
                         {"mNumberOfEnemies", 3}};
    PlayerRig rig(EnemyKinds::Place({EnemyKinds::Ticketer("Group", 950, "ChargerTicketer", fields)}),
                  EnemyKinds::Files(json::object(), {{"mTimeStunned", 0.0}}));
    ASSERT_TRUE(rig.Started());
    auto* group = SteppedEngine::Find("Group")->GetComponent<ChargerTicketer>();
    ASSERT_EQ(group->mMembers.size(), 3u);
    EXPECT_EQ(TicketHolders(), 1u);
    ChargerEnemyMachine* holder = group->mHolder;
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->mHasTicket);

    // A member other than the holder leaves as a purified one does: its object is destroyed.
    ChargerEnemyMachine* other = group->mMembers[0] == holder ? group->mMembers[1] : group->mMembers[0];
    other->GetOwner()->GetSpace()->DestroyObject(other->GetOwner());
    rig.Step(2);
    ASSERT_EQ(group->mMembers.size(), 2u);
    EXPECT_EQ(group->mHolder, holder);

    for (int handOver = 0; handOver < 6; ++handOver)
    {
        group->mHolder->ChangeState("ChargerEnemyStunned");
        rig.Step(3);
        ASSERT_NE(group->mHolder, nullptr);
        EXPECT_EQ(TicketHolders(), 1u);
        EXPECT_NE(std::find(group->mMembers.begin(), group->mMembers.end(), group->mHolder), group->mMembers.end());
    }

    GameObject* holderObject = group->mHolder->GetOwner();
    holderObject->GetSpace()->DestroyObject(holderObject);
    rig.Step(2);
    EXPECT_EQ(group->mHolder, nullptr);
    EXPECT_FALSE(group->mHasHolder);
    EXPECT_EQ(TicketHolders(), 0u);

    GameObject* leader = SteppedEngine::Find("Group");
    leader->GetSpace()->DestroyObject(leader);
    rig.Step(2);
    for (ChargerEnemyMachine* member : Members())
        EXPECT_EQ(member->mTicketer, nullptr);
}

// With debug drawing on, a charger group shows the boxes of the first positions its count names
// (never more than it has); a basic group shows every position whatever its count.
TEST(ChargerTest, GroupDrawsTheBoxesItsCountNames)
{
    struct Case
    {
        const char* type;
        int count;
        size_t boxes;
    };
    const json positions = {{{"X", 500}, {"Y", -40}}, {{"X", 650}, {"Y", -40}}, {{"X", 800}, {"Y", -40}}};
    for (const Case& c : {Case{"ChargerTicketer", 1, 1}, Case{"ChargerTicketer", 5, 3}, Case{"ChargerTicketer", 0, 0},
                          Case{"BasicTicketer", 1, 3}})
    {
        SCOPED_TRACE(testing::Message() << c.type << " counting " << c.count);
        PlayerRig rig(EnemyKinds::Place({EnemyKinds::Ticketer("Group", 950, c.type,
                                                              {{"positions", positions}, {"mNumberOfEnemies", c.count}})}),
                      EnemyKinds::Files());
        ASSERT_TRUE(rig.Started());
        GameObject* group = SteppedEngine::Find("Group");
        ASSERT_NE(group, nullptr);
        Space* space = group->GetSpace();
        ASSERT_TRUE(space->HasLineBatch());
        Settings::Instance()->mDebugDraw = true;
        space->ClearDebugLines();
        if (auto* charger = group->GetComponent<ChargerTicketer>())
            charger->Update();
        else if (auto* basic = group->GetComponent<BasicTicketer>())
        {
            basic->mActive = true; // a basic group draws while it is awake
            basic->Update();
        }
        Settings::Instance()->mDebugDraw = false;
        size_t orange = 0;
        const std::vector<MeshVertex>& vertices = space->GetLineVertices();
        for (int32_t i = 0; i < space->GetLineVertexCount(); ++i)
            orange += vertices[static_cast<size_t>(i)].mColor == glm::vec4(1.0f, 0.5f, 0.0f, 1.0f) ? 1 : 0;
        EXPECT_EQ(orange, c.boxes * 8) << "four lines a box";
    }
}
