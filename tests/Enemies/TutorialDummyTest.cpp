#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "EnemyKinds.h"
#include "Game/Enemies/TutorialDummy.h"
#include "Game/Player/Health.h"
#include "Graphics/SkeletonRenderable.h"
#include "Space/Space.h"

namespace
{
using json = nlohmann::json;
const std::vector<std::string> kWayBlockers = {"DummyTrigger", "Barricada1", "Barricada2", "Barricada3",
                                               "Barricada4",   "Barricada5", "Barricada6"};

float X(const std::string& objectName)
{
    GameObject* object = SteppedEngine::Find(objectName);
    return object ? object->GetComponent<TransformComponent>()->GetWorldPosition().x : NAN;
}

void MoveTo(const std::string& objectName, float x, float y)
{
    GameObject* object = SteppedEngine::Find(objectName);
    ASSERT_NE(object, nullptr) << objectName;
    object->GetComponent<TransformComponent>()->SetWorldPosition({x, y, 0.0f});
}

TutorialDummy* Dummy()
{
    GameObject* dummy = SteppedEngine::Find("Dummy");
    return dummy ? dummy->GetComponent<TutorialDummy>() : nullptr;
}

// A pushing hit 50 wide over the dummy at x 100; the player stands at 0 facing right.
json Pusher(float knockbackTime, float damage = 1.0f)
{
    return EnemyKinds::PlayerHit("Pusher", 900, 100, -40, 50,
                                 {{"Damage", damage}, {"Knocback", true}, {"KnockbackTime", knockbackTime}});
}

std::vector<json> WayBlockers(float triggerX)
{
    std::vector<json> objects;
    uint32_t uid = 1000;
    for (const std::string& blocker : kWayBlockers)
    {
        objects.push_back(EnemyKinds::Block(blocker, uid, blocker == "DummyTrigger" ? triggerX : 700.0f, 200, 20, 20, "Wall"));
        uid += 10;
    }
    return objects;
}
} // namespace

// A pushing hit sends the dummy to the player's x + the pusher's width + 100 within the knock-back
// time; 2 s after the contact ends it walks back for 3 s and stands at its start again, although
// the contact ended while the push still went on (the dummy leaves the hitbox as it is pushed).
TEST(TutorialDummyTest, PushedAheadOfThePlayerThenWalksBackToItsStart)
{
    PlayerRig rig(EnemyKinds::Place({EnemyKinds::Dummy(800, 100, 0, 10), Pusher(0.5f)}), EnemyKinds::Files());
    ASSERT_TRUE(rig.Started());
    rig.Step(1);
    ASSERT_NE(Dummy(), nullptr);
    EXPECT_TRUE(Dummy()->mKnocked);
    rig.Step(35);
    EXPECT_NEAR(X("Dummy"), 150.0f, 2.0f);
    EXPECT_FLOAT_EQ(Dummy()->mHealth->mHealth, 9.0f);
    MoveTo("Pusher", 600, 300);
    rig.Step(60);
    EXPECT_NEAR(X("Dummy"), 150.0f, 2.0f) << "still while the first 2 s of the return timer run";
    rig.Step(250);
    EXPECT_NEAR(X("Dummy"), 100.0f, 1.0f);
    EXPECT_EQ(Dummy()->mReturnTimer, 0.0f);
    EXPECT_EQ(Dummy()->mSkeleton->GetCurrentAnimationName(), "Decoy_Idle");
}

// Beaten (health 1 or less after the hit), the dummy runs off at deathSpeed; near the trigger it
// removes the way's blockers and itself 0.3 s later, else 5 s after it was beaten.
TEST(TutorialDummyTest, BeatenItRemovesTheTriggerTheBarricadesAndItself)
{
    struct Row
    {
        float deathSpeed;
        float triggerX;
        int framesBefore; // all still there
        int framesAfter;  // all gone
    };
    const Row rows[] = {{0.0f, 2000.0f, 295, 8}, {600.0f, 260.0f, 10, 20}};
    for (const Row& row : rows)
    {
        std::vector<json> objects = WayBlockers(row.triggerX);
        objects.push_back(EnemyKinds::Dummy(800, 100, row.deathSpeed, 2));
        objects.push_back(Pusher(0.5f, 1.5f));
        PlayerRig rig(EnemyKinds::Place(objects), EnemyKinds::Files());
        ASSERT_TRUE(rig.Started());
        rig.Step(1);
        ASSERT_NE(Dummy(), nullptr);
        EXPECT_TRUE(Dummy()->mBeaten) << row.deathSpeed;
        rig.Step(row.framesBefore);
        for (const std::string& blocker : kWayBlockers)
            EXPECT_NE(SteppedEngine::Find(blocker), nullptr) << blocker << " speed " << row.deathSpeed;
        ASSERT_NE(Dummy(), nullptr);
        rig.Step(row.framesAfter);
        for (const std::string& blocker : kWayBlockers)
            EXPECT_EQ(SteppedEngine::Find(blocker), nullptr) << blocker << " speed " << row.deathSpeed;
        EXPECT_EQ(SteppedEngine::Find("Dummy"), nullptr) << row.deathSpeed;
    }
}

// A push of no time, and a level without the trigger, the barricades or the player's machine: the
// dummy neither moves by a division by zero nor fails; a pusher destroyed in the middle of its push
// is not read again.
TEST(TutorialDummyTest, MissingPiecesAndAZeroPushTimeAreHarmless)
{
    {
        PlayerRig rig(EnemyKinds::Place({EnemyKinds::Dummy(800, 100, 0, 10), Pusher(0.0f)}), EnemyKinds::Files());
        ASSERT_TRUE(rig.Started());
        rig.Step(10);
        EXPECT_FLOAT_EQ(X("Dummy"), 100.0f);
        EXPECT_EQ(Dummy()->mPushSpeed, 0.0f);
    }
    {
        PlayerRig rig(
            [](json& level) {
                EnemyKinds::Place({EnemyKinds::Dummy(800, 100, 300, 10), Pusher(1.0f, 9.5f)})(level);
                PlayerRig::FindComponent(*PlayerRig::FindObject(level, "Player"), "BrainComponent")->at("states") =
                    json::array();
            },
            EnemyKinds::Files());
        ASSERT_TRUE(rig.Started());
        rig.Step(1);
        ASSERT_TRUE(Dummy()->mBeaten);
        GameObject* pusher = SteppedEngine::Find("Pusher");
        pusher->GetSpace()->DestroyObject(pusher);
        rig.Step(400);
        EXPECT_EQ(SteppedEngine::Find("Dummy"), nullptr);
    }
    {
        PlayerRig rig(EnemyKinds::Place({EnemyKinds::Dummy(800, 100, 0, 10), Pusher(0.5f)}), EnemyKinds::Files());
        ASSERT_TRUE(rig.Started());
        rig.Step(5);
        GameObject* pusher = SteppedEngine::Find("Pusher");
        pusher->GetSpace()->DestroyObject(pusher);
        rig.Step(2);
        // A later contact recomputes the push without the pusher: the push stays as it was.
        const float speed = Dummy()->mPushSpeed;
        Dummy()->OnCollisionStarted(SteppedEngine::Find("Platform"));
        EXPECT_EQ(Dummy()->mPushSpeed, speed);
        EXPECT_TRUE(std::isfinite(X("Dummy")));
    }
}
