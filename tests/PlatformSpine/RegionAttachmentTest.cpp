#include "Platform/Spine/Bone.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Skin.h"
#include "Platform/Spine/Slot.h"
#include "PlatformSpine/SpineTestSupport.h"

namespace
{
struct RegionCase
{
    const char* name;
    const char* bone;       // JSON members of the only bone
    const char* attachment; // JSON members of the region attachment
    float corners[8];       // world BL, UL, UR, BR
};

const RegionCase Cases[] = {
    // Local corners (-5,-5) (-5,5) (15,5) (15,-5); the bone turns them 90 degrees and moves them to (100, 50).
    {"on a rotated bone", R"("x":100,"y":50,"rotation":90)", R"("path":"box","x":5,"width":20,"height":10)",
     {105, 45, 95, 45, 95, 65, 105, 65}},
    {"rotated and scaled attachment", R"("x":0)",
     R"("path":"box","rotation":90,"scaleX":2,"width":20,"height":10)", {5, -20, -5, -20, -5, 20, 5, 20}},
    // Packed 8 x 24 out of 12 x 28 with 2, 2 stripped: the quad covers only the packed part.
    {"whitespace stripped by the packer", R"("x":0)", R"("path":"arm","width":12,"height":28)",
     {-4, -12, -4, 12, 4, 12, 4, -12}},
};

class RegionVerticesTest : public testing::TestWithParam<RegionCase>
{
};

TEST_P(RegionVerticesTest, WorldCornersIntoStridedArray)
{
    const RegionCase& row = GetParam();
    auto atlas = SmallAtlas();
    ASSERT_TRUE(atlas);
    auto data = ReadSkeleton(atlas.get(), std::string(R"({"bones":[{"name":"root",)") + row.bone +
                                              R"(}],"slots":[{"name":"s","bone":"root","attachment":"r"}],
        "skins":[{"name":"default","attachments":{"s":{"r":{)" + row.attachment + "}}}}]}");
    ASSERT_TRUE(data);
    spine::Skeleton skeleton(data.get());
    skeleton.updateWorldTransform();
    spine::Slot& slot = *skeleton.findSlot("s");
    ASSERT_TRUE(slot.getAttachment());
    ASSERT_EQ(slot.getAttachment()->getType(), spine::AttachmentType::Region);
    auto& region = static_cast<spine::RegionAttachment&>(*slot.getAttachment());

    // Vertex layout of the renderer: position 3, uv 2, colour 4; only x and y are written.
    std::vector<float> vertices(4 * 9 + 2, -999.0f);
    region.computeWorldVertices(slot.getBone(), vertices.data(), 2, 9);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(vertices[2 + i * 9], row.corners[i * 2], 1e-4f) << "corner " << i;
        EXPECT_NEAR(vertices[2 + i * 9 + 1], row.corners[i * 2 + 1], 1e-4f) << "corner " << i;
        for (int k = 2; k < 9 && 2 + i * 9 + k < static_cast<int>(vertices.size()); ++k)
            EXPECT_EQ(vertices[2 + i * 9 + k], -999.0f) << "wrote outside x, y";
    }
    EXPECT_EQ(vertices[0], -999.0f);
    EXPECT_EQ(vertices[1], -999.0f);
}

INSTANTIATE_TEST_SUITE_P(Regions, RegionVerticesTest, testing::ValuesIn(Cases));

TEST(RegionAttachmentTest, UnrotatedTextureCoordinates)
{
    auto atlas = SmallAtlas();
    ASSERT_TRUE(atlas);
    auto data = ReadSkeleton(atlas.get(), R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],
        "skins":[{"name":"default","attachments":{"s":{"quad":{"width":16,"height":16}}}}]})");
    ASSERT_TRUE(data);
    auto* region = static_cast<spine::RegionAttachment*>(data->getDefaultSkin()->getAttachment(0, "quad"));
    ASSERT_TRUE(region);
    EXPECT_EQ(region->getRendererObject(), atlas->findRegion("quad"));
    // Page 64 x 64, region (16, 32) to (32, 48); v runs down the page.
    const float expected[8] = {0.25f, 0.75f, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 0.75f};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(region->getUVs()[i], expected[i]) << i;
}
} // namespace
