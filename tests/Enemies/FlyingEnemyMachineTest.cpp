/*
 * Runs a flying enemy through its whole attack and its ways of being hit, frame by frame in a
 * stepped scene. Each test builds a rig from JSON objects, pins the player at (0, -40) so that the
 * geometry is known, and then reads the bird's fields and state name between steps. Setting
 * mAttacker is what sends a bird through anticipation, dive and return, back to idle. Hits come
 * from a sword hitbox that is moved onto the bird, and the state shows how the bird took them.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/FlockComp.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"
#include "Physics/Collider.h"
#include "Support/FlockGasRig.h"

namespace
{
using json = nlohmann::json;

// A player hitbox far away until a test moves it onto a bird.
json Sword(const json& hitbox)
{
    return EnemyRig::PlayerHitbox("Sword", 950, 3000, 3000, 60, 60, hitbox);
}

FlyingEnemyMachine* Machine(const std::string& objectName)
{
    return FlockGasRig::BirdMachine(EnemyRig::Find(objectName));
}

// Steps until the bird's state is that one; the frames it took, or -1.
int StepUntil(FlockGasRig& rig, const std::string& objectName, const std::string& state, int limit = 200)
{
    // The state is read before each step, so 0 means the bird was already there. The state after
    // the last allowed step is not looked at.
    for (int frames = 0; frames < limit; ++frames)
    {
        if (EnemyRig::StateOf(objectName, FlyingEnemyMachine::kName) == state)
            return frames;
        rig.Step();
    }
    return -1;
}

TEST(FlyingEnemyMachine, DivesHalfACircleStrikingOnceThenFliesTheOtherHalfHome)
{
    FlockGasRig rig(std::vector<json>{FlockGasRig::Bird("Bird", 800, 200, 160)});
    ASSERT_TRUE(rig.Started());
    rig.Enemies().HoldPlayerAt({0.0f, -40.0f});
    FlyingEnemyMachine* bird = Machine("Bird");
    ASSERT_TRUE(bird);
    EXPECT_TRUE(bird->mCollider->IsIgnored());
    const glm::vec3 start = EnemyRig::PositionOf("Bird");
    bird->mAttacker = true;
    ASSERT_GE(StepUntil(rig, "Bird", "FlyingEnemyDartAnticipation"), 0);
    // The whole anticipation animation plays first.
    const int anticipation = StepUntil(rig, "Bird", "FlyingEnemyDart");
    EXPECT_NEAR(anticipation, FlockGasRig::kAnticipationSeconds * 60.0f, 2.0f);
    // The bird starts at (200, 160), which is (200, 200) from the player. That line is the
    // circle's diameter: 282.84 long, so the radius is 141.42, and the angle is atan2(200, 200), a
    // quarter of pi.
    EXPECT_NEAR(bird->mDiveRadius, std::hypot(200.0f, 200.0f) * 0.5f, 0.01f);
    EXPECT_NEAR(bird->mDiveStartAngle, 0.7853982f, 1e-5f);
    EXPECT_FALSE(bird->IsFacingRight());

    // The strike reaches the player's machine once per dive.
    int strikes = 0;
    // The counter serves twice: it stops a dive that never ends, and afterwards it is the dive's
    // length in frames.
    int dive = 0;
    for (; dive < 200 && bird->GetCurrentStateName() == "FlyingEnemyDart"; ++dive)
    {
        // Cleared before each step, so damage left from an earlier frame is not counted as another
        // strike.
        PlayerRig::Machine()->mHitDamage = 0.0f;
        rig.Step();
        strikes += PlayerRig::Machine()->mHitDamage == FlockGasRig::kBirdDamage ? 1 : 0;
    }
    EXPECT_GE(dive, 74);
    EXPECT_LE(dive, 77);
    EXPECT_EQ(strikes, 1);
    // Striking the player does not set mHit; a dive broken off by a hitbox does.
    EXPECT_FALSE(bird->mHit);
    const glm::vec3 end = EnemyRig::PositionOf("Bird");
    // Adding 40 measures from the player's centre at y = -40, the far end of the diameter.
    EXPECT_LT(std::hypot(end.x, end.y + 40.0f), 5.0f);
    // A second at the end, then around the rest of the circle to where the dive began.
    rig.Step(55);
    EXPECT_EQ(EnemyRig::PositionOf("Bird"), end);
    // About 5 frames of the wait are left, and the way back takes about as long as the dive's 74
    // to 77, which gives roughly 80.
    const int back = StepUntil(rig, "Bird", "FlyingEnemyNewIddle");
    EXPECT_GE(back, 75);
    EXPECT_LE(back, 85);
    const glm::vec3 home = EnemyRig::PositionOf("Bird");
    EXPECT_LT(std::hypot(home.x - start.x, home.y - start.y), 6.0f);
    EXPECT_FALSE(bird->mAttacker);
}

TEST(FlyingEnemyMachine, ADiveFromThePlayersCentreHasNoRadiusAndNoAngle)
{
    FlockGasRig rig(std::vector<json>{FlockGasRig::Bird("Bird", 800, 200, 160)});
    ASSERT_TRUE(rig.Started());
    rig.Enemies().HoldPlayerAt({0.0f, -40.0f});
    FlyingEnemyMachine* bird = Machine("Bird");
    bird->mAttacker = true;
    ASSERT_GE(StepUntil(rig, "Bird", "FlyingEnemyDartAnticipation"), 0);
    // Moved during the anticipation, so the zero offset shows that the circle is measured when the
    // dive begins. Taken at the earlier position, the radius would be 141.42.
    EnemyRig::Place("Bird", {0.0f, -40.0f});
    ASSERT_GE(StepUntil(rig, "Bird", "FlyingEnemyDart"), 0);
    EXPECT_EQ(bird->mDiveRadius, 0.0f);
    EXPECT_EQ(bird->mDiveStartAngle, 0.0f);
    rig.Step(3);
    const glm::vec3 position = EnemyRig::PositionOf("Bird");
    // Dividing by a zero radius would give a position that is not finite, and it would spread to
    // everything computed from it.
    EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y));
    // Start and end are one point: the bird is home at once.
    EXPECT_EQ(bird->GetCurrentStateName(), "FlyingEnemyNewIddle");
    EXPECT_FALSE(bird->mAttacker);
}

TEST(FlyingEnemyMachine, EachLivingStateTakesHitsItsOwnWay)
{
    struct Case
    {
        const char* name;
        bool attack;     // the bird is sent to attack first
        int framesFirst; // frames before the hitbox arrives
        json hitbox;
        float health;      // the bird's health afterwards
        float swordDamage; // the hitbox's own damage afterwards
        const char* state; // the bird's state a few frames on
    };
    // The bird starts with 10 health. Anticipation cuts the sword's damage from 3 to 2 before
    // taking it, so 8 is left; with the cut forbidden the full 3 comes off and 7 is left. Health
    // is not clamped at zero: 10 - 30 stays -20.
    const Case cases[] = {
        {"idle", false, 2, {{"Damage", 3.0}}, 7.0f, 3.0f, "FlyingEnemyNewIddle"},
        {"anticipating cuts", true, 6, {{"Damage", 3.0}}, 8.0f, 2.0f, "FlyingEnemyDartAnticipation"},
        {"never cut", true, 6, {{"Damage", 3.0}}, 7.0f, 3.0f, "FlyingEnemyDartAnticipation"},
        {"diving breaks off", true, 40, {{"Damage", 3.0}}, 7.0f, 3.0f, "FlyingEnemyReturn"},
        {"an enemy hitbox breaks off unharmed", true, 40, {{"Damage", 3.0}, {"Enemy", true}}, 10.0f, 3.0f,
         "FlyingEnemyReturn"},
        {"beaten", true, 40, {{"Damage", 30.0}}, -20.0f, 30.0f, "FlyingEnemyDie"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FlockGasRig rig(std::vector<json>{FlockGasRig::Bird("Bird", 800, 200, 160), Sword(c.hitbox)});
        ASSERT_TRUE(rig.Started());
        rig.Enemies().HoldPlayerAt({0.0f, -40.0f});
        FlyingEnemyMachine* bird = Machine("Bird");
        Hitbox* sword = EnemyRig::Find("Sword")->GetComponent<Hitbox>();
        // The flag hangs on the row's name, so renaming that row would silently turn it into the
        // cutting case.
        sword->mNoDamageCut = std::string(c.name) == "never cut";
        bird->mAttacker = c.attack;
        rig.Step(c.framesFirst);
        // The sword follows the bird because a diving bird would leave it behind. The contact
        // lasts several frames yet costs one hit: 10 - 3 is 7, not 10 - 12.
        for (int i = 0; i < 4; ++i)
        {
            EnemyRig::Place("Sword", glm::vec2(EnemyRig::PositionOf("Bird")));
            rig.Step();
        }
        EXPECT_FLOAT_EQ(bird->mHealth->mHealth, c.health);
        EXPECT_NEAR(sword->Damage, c.swordDamage, 1e-5f);
        EXPECT_EQ(bird->GetCurrentStateName(), c.state);
        if (std::string(c.state) == "FlyingEnemyReturn")
        {
            EXPECT_TRUE(bird->mHit);
        }
    }
}

TEST(FlyingEnemyMachine, ABeatenBirdFliesOffForHalfASecondThenBursts)
{
    struct Case
    {
        bool inFlock;
    };
    for (const Case& c : {Case{true}, Case{false}})
    {
        SCOPED_TRACE(c.inFlock ? "in a flock" : "alone");
        std::vector<json> objects = {Sword({{"Damage", 30.0}})};
        if (c.inFlock)
            objects.push_back(FlockGasRig::Flock("Flock", 900, 200, 160,
                                                 {{"number_of_birds", 1}, {"detect_radius", 0.0}}));
        else
            objects.push_back(FlockGasRig::Bird("FlyingEnemy", 800, 200, 160));
        FlockGasRig rig(objects);
        ASSERT_TRUE(rig.Started());
        rig.Enemies().HoldPlayerAt({0.0f, -40.0f});
        // A flock makes its own bird, so it is looked up among the birds; the lone one is found by
        // its name.
        GameObject* object = c.inFlock ? FlockGasRig::Birds().at(0) : EnemyRig::Find("FlyingEnemy");
        FlyingEnemyMachine* bird = FlockGasRig::BirdMachine(object);
        EXPECT_EQ(bird->mFlock != nullptr, c.inFlock);
        const glm::vec3 at = object->GetComponent<TransformComponent>()->GetWorldPosition();
        EnemyRig::Place("Sword", glm::vec2(at));
        rig.Step(2);
        ASSERT_EQ(bird->GetCurrentStateName(), "FlyingEnemyDie");
        // Read after the hit has landed, so the gain checked below is the kill's 4 alone.
        const float meter = PlayerRig::Meter()->GetTarget();
        // With the 2 frames before, this makes 30, half a second at most since the hit, so no
        // piece may exist yet. The 4 frames after it go past that mark.
        rig.Step(28);
        EXPECT_TRUE(EnemyRig::Spawned("FlyingBody").empty());
        // The height has to be read here, since the bird's object is gone after the next steps.
        EXPECT_GT(object->GetComponent<TransformComponent>()->GetWorldPosition().y, at.y);
        rig.Step(4);
        for (const char* piece : {"FlyingLegs", "FlyingBody", "FlyingHead"})
            EXPECT_EQ(EnemyRig::Spawned(piece).size(), 1u) << piece;
        EXPECT_FLOAT_EQ(PlayerRig::Meter()->GetTarget(), meter + 4.0f);
        EXPECT_TRUE(FlockGasRig::Birds().empty());
        EXPECT_EQ(EnemyRig::Find("FlyingEnemy"), nullptr);
        // The flock goes in the first frame that finds its last bird gone.
        rig.Step(2);
        EXPECT_EQ(EnemyRig::Find("Flock"), nullptr);
    }
}
} // namespace
