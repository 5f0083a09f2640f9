/*
 * Checks how local bone values become world transforms. A table of parent and child bones, written
 * as pieces of JSON, covers inheritance of rotation, scale, shear and reflection. For every row
 * the test builds a two-bone skeleton, updates it and compares the child's matrix and position.
 * Two further tests cover what the skeleton itself adds at the root and what the reader's scale
 * changes.
 */
#include <cmath>

#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Skeleton.h"
#include "PlatformSpine/SpineTestSupport.h"

namespace
{
struct PoseCase
{
    const char* name;
    const char* parent; // JSON members of the parent bone
    const char* child;  // JSON members of the child bone
    // World matrix and position: (a, c) is the bone's x axis and (b, d) its y axis, so a local
    // point (x, y) lands at (a * x + b * y + worldX, c * x + d * y + worldY).
    float a, b, c, d, worldX, worldY;
};

// Parent "rotated": rotation 90, scaleX 2, at (10, 0), giving a = 0, b = -1, c = 2, d = 0.
const PoseCase Cases[] = {
    {"normal inherits rotation and scale", R"("x":10,"rotation":90,"scaleX":2)", R"("x":5,"rotation":90)", -1, 0, 0, -2,
     10, 10},
    {"non-uniform parent scale", R"("scaleX":2,"scaleY":3)", R"("x":1,"y":1,"rotation":90)", 0, -2, 3, 0, 2, 3},
    {"shear tilts the y axis", R"("x":0)", R"("shearY":30)", 1, -0.5f, 0, 0.8660254f, 0, 0},
    {"shear tilts the x axis", R"("x":0)", R"("shearX":90)", 0, 0, 1, 1, 0, 0},
    {"only translation", R"("x":10,"rotation":90,"scaleX":2)", R"("x":5,"rotation":90,"transform":"onlyTranslation")", 0,
     -1, 1, 0, 10, 10},
    {"no rotation keeps the parent's scale", R"("x":10,"rotation":90,"scaleX":2)",
     R"("x":5,"transform":"noRotationOrReflection")", 1, 0, 0, 2, 10, 10},
    {"no scale keeps the parent's rotation", R"("x":10,"rotation":90,"scaleX":2)", R"("x":5,"transform":"noScale")", 0,
     -1, 1, 0, 10, 10},
    {"no scale keeps a mirrored parent's reflection", R"("scaleX":-1)", R"("transform":"noScale")", -1, 0, 0, 1, 0, 0},
    {"no scale or reflection drops it", R"("scaleX":-1)", R"("transform":"noScaleOrReflection")", -1, 0, 0, -1, 0, 0},
};

class BonePoseTest : public testing::TestWithParam<PoseCase>
{
};

// In the first row the parent matrix 0, -1, 2, 0 times the child's quarter turn 0, -1, 1, 0 gives
// -1, 0, 0, -2. The child's x of 5 runs along the parent's x axis (0, 2) to (10, 10). The rows
// with a special transform mode expect that same position, since the mode changes only the axes.
TEST_P(BonePoseTest, ChildWorldTransform)
{
    const PoseCase& pose = GetParam();
    std::string json = std::string(R"({"bones":[{"name":"p",)") + pose.parent + R"(},{"name":"c","parent":"p",)" +
                       pose.child + "}]}";
    auto data = ReadSkeleton(nullptr, json);
    ASSERT_TRUE(data);
    spine::Skeleton skeleton(data.get());
    // World values are not valid until this has run on the new skeleton.
    skeleton.updateWorldTransform();
    const spine::Bone& bone = *skeleton.findBone("c");
    const float eps = 1e-5f;
    EXPECT_NEAR(bone.a, pose.a, eps);
    EXPECT_NEAR(bone.b, pose.b, eps);
    EXPECT_NEAR(bone.c, pose.c, eps);
    EXPECT_NEAR(bone.d, pose.d, eps);
    EXPECT_NEAR(bone.worldX, pose.worldX, eps);
    EXPECT_NEAR(bone.worldY, pose.worldY, eps);
}

INSTANTIATE_TEST_SUITE_P(Poses, BonePoseTest, testing::ValuesIn(Cases));

TEST(BoneTest, RootTakesSkeletonPositionAndScale)
{
    auto data = ReadSkeleton(nullptr, R"({"bones":[{"name":"root","x":5,"y":3,"rotation":90,"scaleX":2}]})");
    ASSERT_TRUE(data);
    spine::Skeleton skeleton(data.get());
    skeleton.setPosition(100, 200);
    // The mirroring acts on the root's finished x values: b turns from -1 to 1, and the root's x
    // of 5 gives 100 - 5 = 95. y is not affected, so it is 200 + 3 = 203.
    skeleton.scaleX = -1; // mirrored, as a flipped character
    skeleton.updateWorldTransform();
    const spine::Bone& root = *skeleton.getRootBone();
    EXPECT_NEAR(root.a, 0, 1e-5f);
    EXPECT_NEAR(root.b, 1, 1e-5f);
    EXPECT_NEAR(root.c, 2, 1e-5f);
    EXPECT_NEAR(root.d, 0, 1e-5f);
    EXPECT_NEAR(root.worldX, 95, 1e-5f);
    EXPECT_NEAR(root.worldY, 203, 1e-5f);
}

TEST(BoneTest, ReaderScaleAppliesToPositionsNotAngles)
{
    // With a scale of 0.01 the lengths shrink, x from 100 to 1 and the bone length from 20 to 0.2,
    // while rotation and scale factors have no unit of length and stay as written.
    auto data = ReadSkeleton(nullptr, R"({"bones":[{"name":"root"},{"name":"b","parent":"root","x":100,"y":-50,
        "length":20,"rotation":45,"scaleX":3}]})", 0.01f);
    ASSERT_TRUE(data);
    const spine::BoneData& b = *data->findBone("b");
    EXPECT_FLOAT_EQ(b.x, 1.0f);
    EXPECT_FLOAT_EQ(b.y, -0.5f);
    EXPECT_FLOAT_EQ(b.length, 0.2f);
    EXPECT_FLOAT_EQ(b.rotation, 45.0f);
    EXPECT_FLOAT_EQ(b.scaleX, 3.0f);
}
} // namespace
