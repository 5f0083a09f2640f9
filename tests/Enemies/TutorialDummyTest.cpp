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

// A pushing hit 50 wide over the dummy at x 100 (at its centre unless told); the player stands at 0
// facing right.
json Pusher(float knockbackTime, float damage = 1.0f, float x = 100.0f)
{
    return EnemyKinds::PlayerHit("Pusher", 900, x, -40, 50,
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
// time. When the hit's contact ends, the walk-back speed is fixed at a third of the way back from
// there; 2 s later the dummy walks at that speed for 3 s. A push that outlasts the contact (the
// dummy leaves a narrow hitbox as it is pushed) carries it on, and it ends that much beside its start.
TEST(TutorialDummyTest, PushedAheadOfThePlayerThenWalksBackAtTheSpeedFixedWhenTheContactEnded)
{
    struct Case
    {
        const char* what;
        float pusherX; // the pusher is 50 wide; the dummy 40, at x 100
        bool endsMidPush;
    };
    for (const Case& c : {Case{"the contact outlasts the push", 125.0f, false}, Case{"the push outlasts the contact", 100.0f, true}})
    {
        SCOPED_TRACE(c.what);
        PlayerRig rig(EnemyKinds::Place({EnemyKinds::Dummy(800, 100, 0, 10), Pusher(0.5f, 1.0f, c.pusherX)}),
                      EnemyKinds::Files());
        ASSERT_TRUE(rig.Started());
        rig.Step(1);
        ASSERT_NE(Dummy(), nullptr);
        EXPECT_TRUE(Dummy()->mKnocked);
        EXPECT_FLOAT_EQ(Dummy()->mHealth->mHealth, 9.0f);

        // The contact ends where the pusher leaves the dummy, or where it is taken away.
        float endedAt = NAN;
        for (int frames = 0; frames < 120 && Dummy()->mReturnTimer == 0.0f; ++frames)
        {
            if (Dummy()->mPushTimer == 0.0f)
                MoveTo("Pusher", 600, 300);
            rig.Step(1);
        }
        ASSERT_GT(Dummy()->mReturnTimer, 0.0f) << "waited for the contact to end";
        endedAt = X("Dummy");
        EXPECT_EQ(Dummy()->mPushTimer > 0.0f, c.endsMidPush) << "ended at " << endedAt;
        const float speed = Dummy()->mReturnSpeed;
        EXPECT_NEAR(speed, (100.0f - endedAt) / 3.0f, 1e-3f);

        for (int frames = 0; frames < 60 && Dummy()->mPushTimer > 0.0f; ++frames)
            rig.Step(1);
        ASSERT_EQ(Dummy()->mPushTimer, 0.0f) << "waited for the push to end";
        const float pushedTo = X("Dummy");
        EXPECT_NEAR(pushedTo, 150.0f, 2.0f);
        MoveTo("Pusher", 600, 300);
        rig.Step(60);
        EXPECT_FLOAT_EQ(X("Dummy"), pushedTo) << "still while the first 2 s of the return timer run";

        for (int frames = 0; frames < 400 && Dummy()->mReturnTimer != 0.0f; ++frames)
            rig.Step(1);
        ASSERT_EQ(Dummy()->mReturnTimer, 0.0f) << "waited for the walk back to end";
        EXPECT_FLOAT_EQ(Dummy()->mReturnSpeed, speed) << "never recomputed";
        EXPECT_NEAR(X("Dummy"), 100.0f + (pushedTo - endedAt), 1.0f);
        EXPECT_EQ(Dummy()->mSkeleton->GetCurrentAnimationName(), "Decoy_Idle");
    }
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
