/*
 * Checks where mesh vertices end up in the world and how a mesh's coordinates map onto its atlas
 * region. A helper wraps a piece of mesh JSON in a skeleton with two bones and one slot. Table
 * rows then compute vertices into an array with gaps, as an interleaved vertex buffer has, for
 * plain and for weighted meshes.
 */
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/MeshAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Skin.h"
#include "Platform/Spine/Slot.h"
#include "PlatformSpine/SpineTestSupport.h"

namespace
{
// b0 at the origin unturned; b1 at (10, 0) turned 90 degrees (a = 0, b = -1, c = 1, d = 0).
std::string TwoBoneMesh(const std::string& mesh)
{
    // The slot sits on b1, the turned bone, so a mesh placed relative to the wrong bone gives
    // visibly different results.
    return R"({"bones":[{"name":"b0"},{"name":"b1","parent":"b0","x":10,"rotation":90}],
        "slots":[{"name":"s","bone":"b1","attachment":"m"}],
        "skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh","path":"quad",)" +
           mesh + "}}}}]}";
}

struct MeshCase
{
    const char* name;
    const char* mesh;
    // Counted in floats, not vertices: start 2 and count 4 mean the second and third vertex.
    size_t start, count;
    std::vector<float> expected;
};

// A weighted vertex is a bone count followed by bone index, x, y and weight for each bone. These
// runs differ in length, 5 numbers for v0 and 9 for v2, so starting at the second vertex means
// walking over the first one's run. The output still begins at the front of the array.
const MeshCase Cases[] = {
    // Unweighted vertices are in the slot bone's space: (x, y) -> (10 - y, x).
    {"unweighted on the slot bone", R"("uvs":[0,0,1,0,0,1],"vertices":[1,0,0,1,1,1],"triangles":[0,1,2])", 0, 6,
     {10, 1, 9, 0, 9, 1}},
    // v0 on b0 at (2, 3); v1 on b1 at (4, 0) -> (10, 4); v2 half on b0 (1, 1), half on b1 (1, 1) -> (9, 1): (5, 1).
    {"weighted", R"("uvs":[0,0,1,0,0,1],"vertices":[1,0,2,3,1, 1,1,4,0,1, 2,0,1,1,0.5,1,1,1,0.5],
        "triangles":[0,1,2],"hull":3)", 0, 6, {2, 3, 10, 4, 5, 1}},
    {"weighted from the second vertex", R"("uvs":[0,0,1,0,0,1],"vertices":[1,0,2,3,1, 1,1,4,0,1,
        2,0,1,1,0.5,1,1,1,0.5],"triangles":[0,1,2])", 2, 4, {10, 4, 5, 1}},
};

class MeshVerticesTest : public testing::TestWithParam<MeshCase>
{
};

TEST_P(MeshVerticesTest, WorldVerticesIntoStridedArray)
{
    const MeshCase& row = GetParam();
    auto atlas = SmallAtlas();
    ASSERT_TRUE(atlas);
    auto data = ReadSkeleton(atlas.get(), TwoBoneMesh(row.mesh));
    ASSERT_TRUE(data);
    spine::Skeleton skeleton(data.get());
    // Vertices are computed from the bones' world transforms, so this has to come first.
    skeleton.updateWorldTransform();
    spine::Slot& slot = *skeleton.findSlot("s");
    // Confirms the type before the cast below, which does no check of its own.
    ASSERT_EQ(slot.getAttachment()->getType(), spine::AttachmentType::Mesh);
    auto& mesh = static_cast<spine::MeshAttachment&>(*slot.getAttachment());
    EXPECT_EQ(mesh.getWorldVerticesLength(), 6u);

    const size_t stride = 9, n = row.expected.size() / 2;
    // The filler value shows whether anything but x and y is written; the first float after each
    // pair has to keep it.
    std::vector<float> out(n * stride, -999.0f);
    mesh.computeWorldVertices(slot, row.start, row.count, out.data(), 0, stride);
    for (size_t i = 0; i < n; ++i)
    {
        EXPECT_NEAR(out[i * stride], row.expected[i * 2], 1e-4f) << "vertex " << i;
        EXPECT_NEAR(out[i * stride + 1], row.expected[i * 2 + 1], 1e-4f) << "vertex " << i;
        EXPECT_EQ(out[i * stride + 2], -999.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshVerticesTest, testing::ValuesIn(Cases));

TEST(MeshAttachmentTest, UVsTrianglesAndHull)
{
    auto atlas = SmallAtlas();
    ASSERT_TRUE(atlas);
    auto data = ReadSkeleton(atlas.get(), TwoBoneMesh(R"("uvs":[0,0,1,0,0,1],"vertices":[1,0,0,1,1,1],
        "triangles":[0,1,2],"hull":3)"));
    ASSERT_TRUE(data);
    auto* mesh = static_cast<spine::MeshAttachment*>(data->getDefaultSkin()->getAttachment(0, "m"));
    ASSERT_TRUE(mesh);
    // Region (16, 32) to (32, 48) on a 64 x 64 page.
    const std::vector<float> uvs = {0.25f, 0.5f, 0.5f, 0.5f, 0.25f, 0.75f};
    ASSERT_EQ(mesh->getUVs().size(), uvs.size());
    for (size_t i = 0; i < uvs.size(); ++i)
        EXPECT_FLOAT_EQ(mesh->getUVs()[i], uvs[i]);
    EXPECT_EQ(mesh->getTriangles(), (std::vector<unsigned short>{0, 1, 2}));
    // The hull is 3 vertices in the JSON but is kept as a count of floats, two to a vertex.
    EXPECT_EQ(mesh->hullLength, 6);
}
} // namespace
