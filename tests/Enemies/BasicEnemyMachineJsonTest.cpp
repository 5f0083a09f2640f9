/*
 * Checks how a BasicEnemyMachine's settings travel: out to JSON and back, into a clone, past
 * values of the wrong type, and through the inspector. The JSON tests share one reference object,
 * which serves both as input and as the list of keys to look at. A machine's own JSON holds more
 * than the tuning, so it is cut down to those keys before whole objects are compared. The machines
 * here have no owning game object; the inspector test lends one a bare sprite.
 */
#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Game/Enemies/BasicEnemyMachine.h"
#include "Graphics/Renderable.h"
#include "Support/InspectorFrames.h"
#include "Support/SteppedEngine.h"

namespace
{
using json = nlohmann::json;

// The 25 tuning keys with distinct values (x of the signed ranges negative: facing left).
json Tuned()
{
    // The fractions are all halves, which a float holds exactly, so values written back compare
    // equal without a tolerance.
    return {{"mWanderingDistance", 1.5}, {"mWanderingVelocity", 2.5}, {"mWaitingTime", 3.5},
            {"mDetectRange.x", 4.5},     {"mDetectRange.y", 5.5},     {"mMoveInRange", true},
            {"mRightRange", 6.5},        {"mMoveSpeed", 7.5},         {"mLeftRange", 8.5},
            {"mChaseSpeed", 9.5},        {"mViewRange.x", -10.5},     {"mViewRange.y", 11.5},
            {"mBackwardsDistance", 12.5}, {"mShakingDuration", 13.5}, {"mJumpAttackSpeed", 14.5},
            {"mBackAttackSpeed", 15.5},  {"mAttackDistance", 16.5},   {"mAttackCooldown", 17.5},
            {"mTimeEatingWall", 18.5},   {"mAttackRange.x", -19.5},   {"mAttackRange.y", 20.5},
            {"mStunDuration", 21.5},     {"mFacingRight", false},     {"ArenaMode", true},
            {"purif_prob", 77}};
}

// The tuning part of a machine's JSON.
json TuningOf(const BasicEnemyMachine& machine)
{
    json j;
    machine.ToJson(j);
    json tuning;
    // Kept in a named variable because items() only refers to its object; looping over
    // Tuned().items() directly would leave the loop reading a destroyed temporary.
    const json keys = Tuned();
    // at() throws on an absent key, so a setting that was not written fails the test instead of
    // being added as null.
    for (const auto& [key, value] : keys.items())
        tuning[key] = j.at(key);
    return tuning;
}
} // namespace

TEST(BasicEnemyMachineJsonTest, WritesEveryKeyAndReadsItBack)
{
    BasicEnemyMachine fresh;
    json written;
    fresh.ToJson(written);
    const json keys = Tuned();
    for (const auto& [key, value] : keys.items())
    {
        SCOPED_TRACE(key);
        ASSERT_TRUE(written.contains(key));
        // Defaults are 50 for purif_prob, false for the booleans and 0.0 for the rest. The type is
        // checked too, because an integer 0 would also compare equal to 0.0.
        if (key == "purif_prob")
            EXPECT_EQ(written[key], 50);
        else if (value.is_boolean())
            EXPECT_EQ(written[key], false);
        else
            EXPECT_TRUE(written[key].is_number_float() && written[key] == 0.0);
    }
    EXPECT_TRUE(written.contains("name") && written.contains("mUID") && written.contains("enabled"));
    EXPECT_EQ(fresh.GetCurrentStateName(), "DeChill");
    EXPECT_FLOAT_EQ(fresh.mDirection, 1.0f);

    BasicEnemyMachine read;
    read.FromJson(Tuned());
    EXPECT_EQ(TuningOf(read), Tuned());
}

TEST(BasicEnemyMachineJsonTest, CloneCarriesTheTuningAndStartsAfresh)
{
    BasicEnemyMachine machine;
    machine.FromJson(Tuned());
    machine.Initialize(); // no owner: every part missing
    // Drives the source away from its starting state, so the DeChill check below shows that the
    // clone does not take over the state.
    machine.ChangeState("Attack");
    machine.Update();
    StateMachine* copy = machine.CloneMachine();
    auto* basic = dynamic_cast<BasicEnemyMachine*>(copy);
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(TuningOf(*basic), Tuned());
    EXPECT_EQ(basic->GetCurrentStateName(), "DeChill");
    EXPECT_EQ(basic->GetStates().size(), 9u);
    // The caller owns the clone; basic points to the same object, so it is deleted once.
    delete copy;
}

// A key of the wrong type costs one line naming it and keeps the default; the rest is read.
TEST(BasicEnemyMachineJsonTest, WrongTypeKeepsTheDefault)
{
    struct Case
    {
        const char* key;
        json value;
    };
    // Near misses count as wrong too: 1 is not taken as true, and 12.5 is not cut to 12.
    const Case cases[] = {{"mChaseSpeed", "fast"}, {"mViewRange.x", json::array({1, 2})}, {"mFacingRight", 1},
                          {"purif_prob", 12.5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        json j = Tuned();
        j[c.key] = c.value;
        // Counted before the read, so lines already on the console do not matter.
        const size_t before = SteppedEngine::ConsoleLinesWith(c.key).size();
        BasicEnemyMachine machine;
        machine.FromJson(j);
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith(c.key).size(), before + 1);
        // Only the bad key falls back: with mChaseSpeed as text, 9.5 becomes the fresh machine's
        // 0.0 and the other keys keep their tuned values.
        json expected = Tuned();
        BasicEnemyMachine defaults;
        json written;
        defaults.ToJson(written);
        expected[c.key] = written[c.key];
        EXPECT_EQ(TuningOf(machine), expected);
    }
}

// The inspector shows sizes: negative lengths go to 0, the signed ranges keep the facing's sign;
// its facing box shows the sprite's flip. It reports no edit.
TEST(BasicEnemyMachineJsonTest, InspectorClampsAndFollowsTheSprite)
{
    BasicEnemyMachine machine;
    Renderable sprite;
    // An unflipped sprite faces left, matching the machine's default.
    sprite.SetFlipX(false);
    machine.mRenderable = &sprite;
    machine.mLeftRange = -5.0f;
    machine.mRightRange = -3.0f;
    machine.mBackwardsDistance = -1.0f;
    machine.mAttackDistance = -2.0f;
    machine.mViewRange = {-250.0f, -10.0f};
    machine.mAttackRange = {80.0f, 40.0f}; // facing left: made negative
    machine.mWaitingTime = -4.0f;           // no limit
    bool reported = false;
    InspectorFrames frames([&] {
        // Edit() stands first so that it runs every frame, even once reported is true.
        reported = machine.Edit() || reported;
        return false;
    });
    frames.Frame();
    EXPECT_FLOAT_EQ(machine.mLeftRange, 0.0f);
    EXPECT_FLOAT_EQ(machine.mRightRange, 0.0f);
    EXPECT_FLOAT_EQ(machine.mBackwardsDistance, 0.0f);
    EXPECT_FLOAT_EQ(machine.mAttackDistance, 0.0f);
    EXPECT_EQ(machine.mViewRange, glm::vec2(-250.0f, 0.0f));
    EXPECT_EQ(machine.mAttackRange, glm::vec2(-80.0f, 40.0f));
    EXPECT_FLOAT_EQ(machine.mWaitingTime, -4.0f);

    sprite.SetFlipX(true); // turned elsewhere: the box takes the sprite's word, the ranges follow
    frames.Frame();
    // The ranges are checked after two frames: x goes from -250 to 250 and from -80 to 80, with y
    // unchanged.
    frames.Frame();
    EXPECT_TRUE(machine.mFacingRight);
    EXPECT_EQ(machine.mViewRange, glm::vec2(250.0f, 0.0f));
    EXPECT_EQ(machine.mAttackRange, glm::vec2(80.0f, 40.0f));
    EXPECT_FALSE(reported);
}
