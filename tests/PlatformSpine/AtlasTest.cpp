/*
 * Checks atlas reading: pages and regions from a good file, texture coordinates of a region stored
 * turned on its page, and the messages given for bad files. A recording loader stands in for the
 * texture loader and notes which paths are loaded and unloaded. The rotation test goes furthest,
 * following coordinates from the atlas through the skeleton reader to an attachment and then
 * looking up the colours in the page image. Region and mesh attachments have to agree there.
 */
#include <stb_image.h>

#include "Platform/Spine/Bone.h"
#include "Platform/Spine/MeshAttachment.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Skin.h"
#include "PlatformSpine/SpineTestSupport.h"

namespace
{
TEST(AtlasTest, PagesRegionsAndTheLoader)
{
    // Declared outside the block so that it outlives the atlas, which hands its textures back to
    // the loader when destroyed.
    RecordingLoader loader;
    // Starts filled so that the check below proves a successful read clears it.
    std::string error = "stale";
    {
        auto atlas = spine::Atlas::readFile(SpineFixture("character.atlas"), &loader, &error);
        ASSERT_TRUE(atlas) << error;
        EXPECT_TRUE(error.empty());
        ASSERT_EQ(atlas->getPages().size(), 1u);
        const spine::AtlasPage& page = *atlas->getPages()[0];
        EXPECT_EQ(page.getName(), "character.png");
        EXPECT_EQ(page.width, 128);
        EXPECT_EQ(page.height, 128);
        EXPECT_EQ(page.format, spine::Format::RGBA8888);
        EXPECT_EQ(static_cast<int>(page.minFilter), 2); // "Linear", as texture loaders compare it
        EXPECT_EQ(page.magFilter, spine::TextureFilter::Linear);
        EXPECT_EQ(page.uWrap, spine::TextureWrap::ClampToEdge);
        // The page is named by file name alone, while the loader gets a path in the atlas file's
        // own directory.
        ASSERT_EQ(loader.loaded, std::vector<std::string>{SpineFixture("character.png")});
        EXPECT_NE(page.getRendererObject(), nullptr);

        EXPECT_EQ(atlas->getRegions().size(), 6u);
        const spine::AtlasRegion* arm = atlas->findRegion("arm");
        ASSERT_TRUE(arm);
        // The region points at the very page object the atlas owns, so it must not be used after
        // the atlas is gone.
        EXPECT_EQ(arm->page, &page);
        EXPECT_EQ(arm->originalWidth, 12);
        EXPECT_EQ(arm->originalHeight, 28);
        EXPECT_FLOAT_EQ(arm->offsetX, 2);
        EXPECT_FALSE(arm->rotate);
        EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
    }
    EXPECT_EQ(loader.unloaded.size(), 1u) << "every page's texture goes back to the loader";
}

// The head region is stored turned on the page with one colour per quarter of the image; its texture
// coordinates must find bottom-left red, upper-left green, upper-right blue and bottom-right yellow.
TEST(AtlasTest, RotatedRegionTextureCoordinatesFindTheImageCorners)
{
    // No loader is needed, since the coordinates come from the atlas text alone.
    auto atlas = spine::Atlas::readFile(SpineFixture("character.atlas"), nullptr);
    ASSERT_TRUE(atlas);
    const spine::AtlasRegion* head = atlas->findRegion("head");
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->rotate);
    // 24 x 16 stored as 16 x 24 at (30, 2) on a 128 x 128 page.
    EXPECT_FLOAT_EQ(head->u, 30 / 128.0f);
    EXPECT_FLOAT_EQ(head->v, 2 / 128.0f);
    // The stored width counts here, not the image's: 30 + 16 = 46 across and 2 + 24 = 26 down.
    EXPECT_FLOAT_EQ(head->u2, 46 / 128.0f);
    EXPECT_FLOAT_EQ(head->v2, 26 / 128.0f);

    spine::SkeletonJson json(atlas.get());
    auto data = json.readSkeletonDataFile(SpineFixture("character.json"));
    ASSERT_TRUE(data) << json.getError();
    int slot = -1;
    // The skin looks attachments up by slot index, so the name has to be turned into one first.
    for (const auto& s : data->getSlots())
        if (s->name == "head")
            slot = s->index;
    auto* region = static_cast<spine::RegionAttachment*>(data->getDefaultSkin()->getAttachment(slot, "head"));
    ASSERT_TRUE(region);
    const float* uv = region->getUVs();
    // x and y pairs in the order bottom-left, upper-left, upper-right, bottom-right of the image.
    // Because the image is stored a quarter turn counter-clockwise, its bottom-left is found at
    // the page's lower right corner (u2, v2) and its upper-left at (u, v2).
    const float expected[8] = {head->u2, head->v2, head->u, head->v2, head->u, head->v, head->u2, head->v};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(uv[i], expected[i]) << i;

    int w = 0, h = 0, n = 0;
    // This setting is global in stb_image. It is turned off so that row 0 is the top of the page,
    // where v is 0.
    stbi_set_flip_vertically_on_load(0);
    // Asking for four channels makes a pixel four bytes, whatever the file holds; colourAt relies
    // on that.
    unsigned char* pixels = stbi_load(SpineFixture("character.png").c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(pixels);
    // Sample one pixel in from each corner, toward the region's centre.
    float cu = (head->u + head->u2) / 2, cv = (head->v + head->v2) / 2;
    // Moves a tenth of the way to the centre before rounding down. At u2 that gives x = 46 - 0.8 =
    // 45.2, so pixel 45, the region's last column; without the shift it would read column 46,
    // outside the region.
    auto colourAt = [&](float u, float v) {
        int x = static_cast<int>((u + (cu - u) * 0.1f) * w), y = static_cast<int>((v + (cv - v) * 0.1f) * h);
        const unsigned char* p = pixels + (y * w + x) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    const char* corner[4] = {"bottom-left", "upper-left", "upper-right", "bottom-right"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(colourAt(uv[i * 2], uv[i * 2 + 1]), colours[i]) << corner[i];

    // A mesh on a rotated region maps its region UVs the same way: (0, 1) is the image's bottom-left.
    spine::MeshAttachment mesh("m", const_cast<spine::AtlasRegion*>(head));
    // These coordinates are relative to the upright image and list its corners in the same order
    // as the colours. updateUVs() has to run afterwards to turn them into page coordinates.
    mesh.regionUVs = {0, 1, 0, 0, 1, 0, 1, 1};
    mesh.updateUVs();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(colourAt(mesh.uvs[i * 2], mesh.uvs[i * 2 + 1]), colours[i]) << "mesh " << corner[i];
    // Freed only after the last use of colourAt, which reads the pixels through a reference.
    stbi_image_free(pixels);
}

// One broken file under bad/ and a part of the message it must produce.
struct BadAtlas
{
    const char* file;
    const char* message;
};

class MalformedAtlasTest : public testing::TestWithParam<BadAtlas>
{
};

TEST_P(MalformedAtlasTest, GivesNullAndNamesTheProblem)
{
    RecordingLoader loader;
    std::string error;
    // The problem is reported through the null result and the error text; the test expects no
    // exception.
    auto atlas = spine::Atlas::readFile(SpineFixture(std::string("bad/") + GetParam().file), &loader, &error);
    EXPECT_FALSE(atlas);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Where the fault lies in a region, the expected text includes its name, box, so the message has
// to say which region is wrong.
INSTANTIATE_TEST_SUITE_P(Files, MalformedAtlasTest,
                         testing::Values(BadAtlas{"property_before_page.atlas", "property before any page"},
                                         BadAtlas{"bad_page_size.atlas", "bad page size"},
                                         BadAtlas{"region_outside_page.atlas", "outside its page: box"},
                                         BadAtlas{"region_without_size.atlas", "region without size: box"},
                                         BadAtlas{"bad_filter.atlas", "bad filter"},
                                         BadAtlas{"bad_xy.atlas", "bad xy"},
                                         BadAtlas{"bad_rotate.atlas", "bad rotate"},
                                         BadAtlas{"empty.atlas", "no pages"},
                                         BadAtlas{"missing.atlas", "Cannot read atlas file"}));
} // namespace
