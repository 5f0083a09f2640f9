/*
 * Checks how an animation state plays, loops and crossfades animations on a bone. The fixture
 * builds skeleton data from a small JSON text and puts a skeleton and a state on top of it. Its
 * step() runs one frame: times advance, the state poses the bones, then world transforms are
 * computed. The tests read the bone's local values after such steps and compare them with poses
 * worked out by hand, and they follow the chain of entries still being mixed out.
 */
#include <cmath>

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/TrackEntry.h"
#include "PlatformSpine/SpineTestSupport.h"

namespace
{
// "a" keys rotate 40 and x 10; "b" keys rotate 80 and scale x 2; "once" turns "b" from 0 to 90 over a
// second. "free" is never keyed.
const char* TwoPoses = R"({"bones":[{"name":"root"},{"name":"b","parent":"root"},{"name":"free","parent":"root"}],
  "animations":{
    "a":{"bones":{"b":{"rotate":[{"angle":40}],"translate":[{"x":10}]}}},
    "b":{"bones":{"b":{"rotate":[{"angle":80}],"scale":[{"x":2}]}}},
    "once":{"bones":{"b":{"rotate":[{"angle":0},{"time":1,"angle":90}]}}}}})";

class AnimationStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        data = ReadSkeleton(nullptr, TwoPoses);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointers below without checking them.
        ASSERT_TRUE(data);
        skeleton = std::make_unique<spine::Skeleton>(data.get());
        stateData = std::make_unique<spine::AnimationStateData>(data.get());
        state = std::make_unique<spine::AnimationState>(stateData.get());
        bone = skeleton->findBone("b");
    }
    // Runs one frame in the order the tests rely on. apply() writes local bone values from the
    // times update() has just advanced, and updateWorldTransform() has to come last because world
    // values are derived from those local ones.
    void step(float dt)
    {
        skeleton->update(dt);
        state->update(dt);
        state->apply(*skeleton);
        skeleton->updateWorldTransform();
    }

    // The order of these members matters: the later ones are built on raw pointers to earlier
    // ones, and destruction in reverse order removes the users first.
    std::unique_ptr<spine::SkeletonData> data;
    std::unique_ptr<spine::Skeleton> skeleton;
    std::unique_ptr<spine::AnimationStateData> stateData;
    std::unique_ptr<spine::AnimationState> state;
    spine::Bone* bone = nullptr;
};

TEST_F(AnimationStateTest, MixHalfwayBlendsBothPoses)
{
    EXPECT_TRUE(stateData->setMix("a", "b", 1.0f));
    state->setAnimation(0, "a", true);
    // "a" has to be applied once before it is replaced, or there would be no shown pose to mix
    // from.
    step(0.1f);
    EXPECT_FLOAT_EQ(bone->rotation, 40);
    EXPECT_FLOAT_EQ(bone->x, 10);

    spine::TrackEntry* entry = state->setAnimation(0, "b", true);
    ASSERT_TRUE(entry);
    EXPECT_FLOAT_EQ(entry->getMixDuration(), 1.0f);
    // Half of the one-second mix has passed, so the weight is 0.5: rotation 40 + (80 - 40) * 0.5 =
    // 60, x 10 * 0.5 = 5 and scale x 1 + (2 - 1) * 0.5 = 1.5.
    step(0.5f);
    ASSERT_TRUE(entry->getMixingFrom());
    EXPECT_NEAR(bone->rotation, 60, 1e-4f);
    EXPECT_NEAR(bone->x, 5, 1e-4f) << "what only the old animation keyed fades back to setup";
    EXPECT_NEAR(bone->scaleX, 1.5f, 1e-4f) << "what only the new one keys rises from setup";
    EXPECT_NEAR(bone->getWorldRotationX(), 60, 1e-3f);

    // 1.1 s is past the end of the mix, so the weight stops at 1 and the values do not overshoot
    // "b".
    step(0.6f);
    EXPECT_NEAR(bone->rotation, 80, 1e-4f);
    EXPECT_NEAR(bone->x, 0, 1e-4f);
    EXPECT_NEAR(bone->scaleX, 2, 1e-4f);
    // The old entry need only be gone one step after the mix has reached full weight, hence this
    // small extra step.
    step(0.01f);
    EXPECT_EQ(entry->getMixingFrom(), nullptr) << "a finished crossfade lets go of the old entry";
    EXPECT_NEAR(bone->x, 0, 1e-4f);
}

TEST_F(AnimationStateTest, InterruptingAMixKeepsThePose)
{
    stateData->setDefaultMix(1.0f);
    state->setAnimation(0, "a", true);
    step(0.1f);
    state->setAnimation(0, "b", true);
    step(0.5f);
    ASSERT_NEAR(bone->rotation, 60, 1e-4f);
    spine::TrackEntry* once = state->setAnimation(0, "once", false);
    // A step of zero time applies the new entry at weight 0. "once" has rotation 0 at its start,
    // so any weight given to it too early would pull the result away from 60.
    step(0.0f);
    EXPECT_NEAR(bone->rotation, 60, 1e-4f) << "the new entry starts from the blended pose, no jump";
    EXPECT_NEAR(bone->x, 5, 1e-4f);
    ASSERT_TRUE(once->getMixingFrom());
    // The interrupted entry is kept as the source of the new mix, with its own half-finished mix
    // from "a" still behind it; that is what keeps x at 5.
    EXPECT_EQ(once->getMixingFrom()->getAnimation()->getName(), "b");
    // Runs the new mix to its end. "once" keys neither x nor scale, so both have to be back at
    // their setup values, 0 and 1.
    step(1.0f);
    step(0.01f);
    EXPECT_EQ(once->getMixingFrom(), nullptr);
    EXPECT_NEAR(bone->x, 0, 1e-4f);
    EXPECT_NEAR(bone->scaleX, 1, 1e-4f);
}

TEST_F(AnimationStateTest, AnEntryReplacedBeforeItShowedIsSkipped)
{
    stateData->setDefaultMix(1.0f);
    state->setAnimation(0, "a", true);
    step(0.1f);
    // No step follows, so "b" is never applied. The next call therefore mixes straight from "a",
    // and no entry for "b" is left in the chain.
    state->setAnimation(0, "b", true);
    spine::TrackEntry* once = state->setAnimation(0, "once", false);
    ASSERT_TRUE(once->getMixingFrom());
    EXPECT_EQ(once->getMixingFrom()->getAnimation()->getName(), "a");
    EXPECT_EQ(once->getMixingFrom()->getMixingFrom(), nullptr);
}

TEST_F(AnimationStateTest, WithoutMixTheChangeIsImmediate)
{
    // With neither a pair nor a default set, the mix time is 0.
    EXPECT_FLOAT_EQ(stateData->getMix(data->findAnimation("a"), data->findAnimation("b")), 0.0f);
    state->setAnimation(0, "a", true);
    step(0.1f);
    state->setAnimation(0, "b", true);
    step(0.1f);
    EXPECT_FLOAT_EQ(bone->rotation, 80);
    EXPECT_FLOAT_EQ(bone->x, 0);
    // Naming an animation the data lacks is reported by the return value.
    EXPECT_FALSE(stateData->setMix("a", "missing", 1.0f));

    // Only the pair a to b was queried above and none was set, so the change from "b" back to "a"
    // takes the default.
    stateData->setDefaultMix(0.5f);
    spine::TrackEntry* entry = state->setAnimation(0, "a", true);
    EXPECT_FLOAT_EQ(entry->getMixDuration(), 0.5f);
}

TEST_F(AnimationStateTest, LoopingAndNonLoopingEntries)
{
    spine::TrackEntry* once = state->setAnimation(0, "once", false);
    ASSERT_TRUE(once);
    EXPECT_EQ(state->getCurrent(0), once);
    EXPECT_EQ(once->getAnimation()->getName(), "once");
    EXPECT_FLOAT_EQ(once->getAnimationStart(), 0);
    EXPECT_FLOAT_EQ(once->getAnimationEnd(), 1);
    // The rotation runs evenly from 0 to 90 over one second, so half a second gives 45.
    step(0.5f);
    EXPECT_NEAR(bone->rotation, 45, 1e-4f);
    // Time left as gameplay reads it: the end minus the track time.
    EXPECT_NEAR(once->getAnimationEnd() - once->getTrackTime(), 0.5f, 1e-6f);
    EXPECT_FALSE(once->isComplete());
    // Track time is now 1.5 s, past the end. The entry stays current, so gameplay can still ask it
    // whether it is complete.
    step(1.0f);
    EXPECT_NEAR(bone->rotation, 90, 1e-4f) << "a finished animation holds its last pose";
    EXPECT_TRUE(once->isComplete());
    EXPECT_EQ(state->getCurrent(0), once);

    // The new entry counts from zero. After 1.25 s of a one-second loop the animation time is
    // 0.25, a quarter of the way to 90.
    spine::TrackEntry* loop = state->setAnimation(0, "once", true);
    step(1.25f);
    EXPECT_NEAR(loop->getAnimationTime(), 0.25f, 1e-5f);
    EXPECT_NEAR(bone->rotation, 22.5f, 1e-3f);
}

TEST_F(AnimationStateTest, UnknownNamesChangeNothing)
{
    spine::TrackEntry* entry = state->setAnimation(0, "a", true);
    EXPECT_EQ(state->setAnimation(0, "nothing", true), nullptr);
    // The cast picks the overload that takes an animation pointer; null there is refused like an
    // unknown name.
    EXPECT_EQ(state->setAnimation(0, static_cast<spine::Animation*>(nullptr), true), nullptr);
    EXPECT_EQ(state->getCurrent(0), entry);
    // Asking for a track beyond the last returns null and does not create it, as the track count
    // below confirms.
    EXPECT_EQ(state->getCurrent(3), nullptr);
    EXPECT_EQ(state->getTracks().size(), 1u);
}

// The turret's hook: after apply and before updateWorldTransform a caller sets a bone's rotation.
TEST_F(AnimationStateTest, CallerChangesABoneBetweenApplyAndWorldTransform)
{
    state->setAnimation(0, "a", true);
    spine::Bone* free = skeleton->findBone("free");
    for (int frame = 0; frame < 3; ++frame)
    {
        state->update(1 / 60.0f);
        state->apply(*skeleton);
        bone->rotation = 90;  // keyed by the animation: overridden this frame
        free->rotation += 30; // not keyed: the caller's value stays from frame to frame
        skeleton->updateWorldTransform();
        // At 90 degrees the bone's x axis points straight up: a is cos 90 = 0 and c is sin 90 = 1.
        EXPECT_NEAR(bone->a, 0, 1e-5f);
        EXPECT_NEAR(bone->c, 1, 1e-5f);
    }
    // Three frames of 30 degrees add up to 90, which would not happen if apply() reset bones that
    // no animation keys.
    EXPECT_NEAR(free->getWorldRotationX(), 90, 1e-3f);
    state->update(1 / 60.0f);
    state->apply(*skeleton);
    EXPECT_FLOAT_EQ(bone->rotation, 40) << "the next apply poses keyed bones again";
}

TEST_F(AnimationStateTest, StateAndEntryTimeScales)
{
    spine::TrackEntry* once = state->setAnimation(0, "once", false);
    state->setTimeScale(2.0f);
    once->setTimeScale(0.5f);
    // Both scales multiply the step: 0.4 * 2 * 0.5 = 0.4.
    step(0.4f);
    EXPECT_NEAR(once->getTrackTime(), 0.4f, 1e-6f);
    state->clearTracks();
    EXPECT_EQ(state->getCurrent(0), nullptr);
    // apply() returns false when no track has anything to pose.
    EXPECT_FALSE(state->apply(*skeleton));
}
} // namespace
