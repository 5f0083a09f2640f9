/*
 * Applies animations at chosen times to a skeleton and compares the resulting bones, slots and
 * draw order with values worked out by hand. The bone tests build small skeletons from inline JSON
 * without an atlas, as they have no attachments; the slot test uses the character files. Each
 * apply uses the Setup blend, so a result depends on the setup pose, the time and the weight, not
 * on the apply before it. This is why one skeleton can be sampled several times in a row.
 */
#include <cmath>

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Slot.h"
#include "PlatformSpine/SpineTestSupport.h"

namespace
{
struct CurveCase
{
    const char* name;
    // Pasted straight after the first key's last member, so it is either empty or starts with a
    // comma.
    const char* curve; // JSON members of the first key, easing toward the second
    float time;
    float expected;     // offset at time, keys 0 -> 100 over one second
};

// At t = 0.5 both control terms weigh 0.375 and the end term 0.125. Controls of 1 and 1 give
// 0.875, so 87.5; controls of -1 and -1 give -0.625, so -62.5. The symmetric row leaves out c2 and
// c4, which count as 0 and 1: 0.375 + 0.125 = 0.5.
const CurveCase Cases[] = {
    {"linear", "", 0.25f, 25},
    {"linear named", R"(,"curve":"linear")", 0.5f, 50},
    {"stepped holds", R"(,"curve":"stepped")", 0.99f, 0},
    {"stepped reaches the next key", R"(,"curve":"stepped")", 1.0f, 100},
    // x controls at 1/3 and 2/3 keep x(t) = t, so y = 3(1-t)^2 t cy1 + 3(1-t) t^2 cy2 + t^3.
    {"bezier", R"(,"curve":0.3333333,"c2":1,"c3":0.6666667,"c4":1)", 0.5f, 87.5f},
    {"bezier older array form", R"(,"curve":[0.3333333,1,0.6666667,1])", 0.5f, 87.5f},
    {"bezier ease in and out is symmetric", R"(,"curve":0.25,"c3":0.75)", 0.5f, 50},
    {"bezier overshoot", R"(,"curve":0.3333333,"c2":-1,"c3":0.6666667,"c4":-1)", 0.5f, -62.5f},
    {"after the last key", "", 3.0f, 100},
};

class CurveSamplingTest : public testing::TestWithParam<CurveCase>
{
};

// The same curve on a rotate and a translate timeline, both keyed 0 -> 100 relative to the setup pose.
TEST_P(CurveSamplingTest, SamplesBetweenKeys)
{
    const CurveCase& row = GetParam();
    // Setup values of 5 and 10 are not zero, so a timeline that overwrote the setup pose instead
    // of adding to it would fail.
    std::string json = std::string(R"({"bones":[{"name":"b","x":5,"rotation":10}],"animations":{"a":{"bones":{"b":{
        "rotate":[{"angle":0)") + row.curve + R"(},{"time":1,"angle":100}],
        "translate":[{"x":0)" + row.curve + R"(},{"time":1,"x":100}]}}}}})";
    auto data = ReadSkeleton(nullptr, json);
    ASSERT_TRUE(data);
    spine::Skeleton skeleton(data.get());
    data->findAnimation("a")->apply(skeleton, row.time, false, 1.0f, spine::MixBlend::Setup);
    const spine::Bone& bone = *skeleton.findBone("b");
    EXPECT_NEAR(bone.x, 5 + row.expected, 1e-3f);
    // Rotation goes the short way round, so compare as an angle.
    float diff = std::remainder(bone.rotation - (10 + row.expected), 360.0f);
    // The remainder drops whole turns: 110 and -250 are the same angle and both give 0.
    EXPECT_NEAR(diff, 0.0f, 1e-3f) << bone.rotation;
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveSamplingTest, testing::ValuesIn(Cases));

TEST(TimelineTest, BoneTimelinesRelativeToSetup)
{
    // The reader's scale of 0.5 halves x and y, in the setup pose and in the keys, but leaves
    // angles, scale and shear alone.
    auto data = ReadSkeleton(nullptr, R"({"bones":[{"name":"b","x":1,"y":2,"rotation":170,"scaleX":2,"scaleY":3,
        "shearX":4}],"animations":{"a":{"bones":{"b":{
        "rotate":[{"angle":0},{"time":1,"angle":20}],
        "translate":[{"x":10,"y":20}],
        "scale":[{"x":1.5,"y":0.5}],
        "shear":[{"x":6,"y":-2}]}}}}})", 0.5f);
    ASSERT_TRUE(data);
    spine::Skeleton skeleton(data.get());
    const spine::Bone& b = *skeleton.findBone("b");
    spine::Animation& a = *data->findAnimation("a");
    a.apply(skeleton, 0.5f, false, 1.0f, spine::MixBlend::Setup);
    // 170 plus half of 20. The result may come out as 180 or -180, so it is compared as an angle.
    EXPECT_NEAR(std::remainder(b.rotation - 180.0f, 360.0f), 0, 1e-3f);
    EXPECT_FLOAT_EQ(b.x, 0.5f + 5.0f) << "translate keys take the reader's scale";
    EXPECT_FLOAT_EQ(b.y, 1.0f + 10.0f);
    EXPECT_FLOAT_EQ(b.scaleX, 3.0f) << "scale keys multiply the setup scale";
    EXPECT_FLOAT_EQ(b.scaleY, 1.5f);
    EXPECT_FLOAT_EQ(b.shearX, 10.0f);
    EXPECT_FLOAT_EQ(b.shearY, -2.0f);
    // Half weight over the setup pose.
    a.apply(skeleton, 0.5f, false, 0.5f, spine::MixBlend::Setup);
    // Halfway from the setup value 0.5 to the full 5.5. Had it started from the previous result, x
    // would have stayed at 5.5.
    EXPECT_FLOAT_EQ(b.x, 0.5f + 2.5f);
    // Halfway between the setup scale 2 and the full 3.
    EXPECT_FLOAT_EQ(b.scaleX, 2.5f);
}

TEST(TimelineTest, RotationTakesTheShortWayRound)
{
    auto data = ReadSkeleton(nullptr, R"({"bones":[{"name":"b"}],"animations":{"a":{"bones":{"b":{
        "rotate":[{"angle":170},{"time":1,"angle":-170}]}}}}})");
    ASSERT_TRUE(data);
    spine::Skeleton skeleton(data.get());
    // From 170 to -170 is 20 degrees through 180, so a quarter of the way is 175. Plain
    // interpolation of the numbers would give 85.
    data->findAnimation("a")->apply(skeleton, 0.25f, false, 1.0f, spine::MixBlend::Setup);
    EXPECT_NEAR(std::remainder(skeleton.findBone("b")->rotation - 175.0f, 360.0f), 0, 1e-3f);
}

// Slot colour, attachment and draw order keys of the character fixture.
TEST(TimelineTest, SlotTimelinesAndDrawOrder)
{
    auto atlas = spine::Atlas::readFile(SpineFixture("character.atlas"), nullptr);
    spine::SkeletonJson json(atlas.get());
    auto data = json.readSkeletonDataFile(SpineFixture("character.json"));
    ASSERT_TRUE(data) << json.getError();
    spine::Skeleton skeleton(data.get());
    // Holds the skeleton by reference, so each call lists the order of that moment.
    auto drawOrderNames = [&]() {
        std::vector<std::string> names;
        for (spine::Slot* slot : skeleton.getDrawOrder())
            names.push_back(slot->getData().name);
        return names;
    };
    // Taken before the first apply, while the order is still that of the setup pose.
    const std::vector<std::string> setupOrder = drawOrderNames();
    spine::Slot& head = *skeleton.findSlot("head");
    spine::Animation& jump = *data->findAnimation("Tavik_Jump/Tavik_Jump_Up2");

    jump.apply(skeleton, 0.1f, false, 1, spine::MixBlend::Setup);
    EXPECT_EQ(drawOrderNames(), setupOrder);
    EXPECT_EQ(head.getAttachmentName(), "head");

    jump.apply(skeleton, 0.4f, false, 1, spine::MixBlend::Setup);
    EXPECT_EQ(drawOrderNames(), (std::vector<std::string>{"head", "leg", "cape", "torso", "arm_l", "arm_r", "hitbox",
                                                          "clip"}));
    EXPECT_EQ(head.getAttachmentName(), "head_closed");
    ASSERT_TRUE(head.getAttachment());

    // At this time the head's attachment key empties the slot.
    jump.apply(skeleton, 0.7f, false, 1, spine::MixBlend::Setup);
    EXPECT_EQ(head.getAttachment(), nullptr);
    // The animation lasts 0.8 seconds and does not loop, so 0.9 holds its last keys.
    jump.apply(skeleton, 0.9f, false, 1, spine::MixBlend::Setup);
    EXPECT_EQ(drawOrderNames(), setupOrder) << "a key without offsets is the setup order";

    // Colour keys ffffffff -> ff000080, halfway.
    data->findAnimation("walk")->apply(skeleton, 0.25f, false, 1, spine::MixBlend::Setup);
    const spine::Color& c = skeleton.findSlot("torso")->getColor();
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    // Hex 80 is 128, so alpha runs from 1 to 128 / 255 and is about 0.751 halfway.
    EXPECT_NEAR(c.a, (1.0f + 128 / 255.0f) / 2, 1e-6f);

    // The head was last emptied by the jump and the torso tinted by the walk; one call has to
    // restore both.
    skeleton.setToSetupPose();
    EXPECT_EQ(head.getAttachmentName(), "head");
    EXPECT_FLOAT_EQ(skeleton.findSlot("torso")->getColor().g, 1.0f);
}
} // namespace
