/*
 * Reads skeleton JSON against an atlas and checks the data it yields, the poses made from it, and
 * the errors given for broken input. The fixture reads the character atlas first and hands it to
 * the reader, since attachments take their regions from it; its tests then look into that data or
 * build a skeleton on it. A smaller test feeds inline JSON for the older skin layout. The
 * parameterized test at the end reads one bad file per row and looks for its message in the
 * reader's error text.
 */
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/BoneData.h"
#include "Platform/Spine/MeshAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Skin.h"
#include "Platform/Spine/Slot.h"
#include "Platform/Spine/SlotData.h"
#include "PlatformSpine/SpineTestSupport.h"

namespace
{
// The atlas is declared before the data, so the data is destroyed first. Attachments point at
// atlas regions through their renderer object, and this order keeps those regions alive as long as
// the attachments.
class CharacterTest : public testing::Test
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can use atlas and
    // data without checking them again.
    void SetUp() override
    {
        atlas = spine::Atlas::readFile(SpineFixture("character.atlas"), nullptr);
        ASSERT_TRUE(atlas);
        spine::SkeletonJson json(atlas.get());
        // The scale has to be set before reading, because lengths are multiplied while the JSON is
        // parsed. A length of 40 in the file becomes 0.4.
        json.setScale(0.01f);
        data = json.readSkeletonDataFile(SpineFixture("character.json"));
        ASSERT_TRUE(data) << json.getError();
        EXPECT_TRUE(json.getError().empty());
    }
    // Skins look up attachments by slot index, not by slot name. The name must exist in the
    // fixture, because the lookup result is dereferenced directly.
    int slotIndex(const std::string& name) const { return data->findSlot(name)->index; }

    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::SkeletonData> data;
};

TEST_F(CharacterTest, ReadsEverythingInFileOrder)
{
    EXPECT_EQ(data->getVersion(), "3.8.99");
    EXPECT_EQ(data->getBones().size(), 7u);
    EXPECT_EQ(data->getSlots().size(), 8u);
    // 40 in the file times the reader's 0.01.
    EXPECT_FLOAT_EQ(data->findBone("hip")->y, 0.4f);
    EXPECT_EQ(data->findBone("head")->transformMode, spine::TransformMode::NoScale);
    EXPECT_EQ(data->findSlot("arm_r")->blendMode, spine::BlendMode::Additive);
    EXPECT_NEAR(data->findSlot("cape")->color.a, 0.8f, 1e-6f);

    ASSERT_EQ(data->getSkins().size(), 2u);
    EXPECT_EQ(data->getSkins()[0]->getName(), "default");
    // The default skin is the very object in the list, not a copy of it.
    EXPECT_EQ(data->getDefaultSkin(), data->getSkins()[0].get());

    // The first animation is what the renderable starts with: file order, not sorted.
    ASSERT_EQ(data->getAnimations().size(), 3u);
    EXPECT_EQ(data->getAnimations()[0]->getName(), "idle");
    // The slash and the part before it belong to the animation's name. Looking up just the last
    // part finds nothing, as the null check below shows.
    spine::Animation* jump = data->findAnimation("Tavik_Jump/Tavik_Jump_Up2");
    ASSERT_TRUE(jump);
    EXPECT_FLOAT_EQ(jump->getDuration(), 0.8f);
    EXPECT_FLOAT_EQ(data->findAnimation("idle")->getDuration(), 2.0f);
    EXPECT_EQ(data->findAnimation("Tavik_Jump_Up2"), nullptr);

    spine::Skin& skin = *data->getDefaultSkin();
    EXPECT_EQ(skin.getAttachment(slotIndex("hitbox"), "hitbox")->getType(), spine::AttachmentType::BoundingBox);
    EXPECT_STREQ(skin.getAttachment(slotIndex("clip"), "clip")->getTypeName(), "ClippingAttachment");
    // The cast comes before the type is known, so the type assertion has to stand ahead of any
    // access to mesh members.
    auto* cape = static_cast<spine::MeshAttachment*>(skin.getAttachment(slotIndex("cape"), "cape"));
    ASSERT_EQ(cape->getType(), spine::AttachmentType::Mesh);
    EXPECT_EQ(cape->bones.size(), 10u); // per vertex a count and its bone indices
    // -16 in the file times 0.01. Weighted vertices take another path through the reader than
    // plain ones, so they need their own check.
    EXPECT_FLOAT_EQ(cape->vertices[0], -0.16f) << "weighted vertices are scaled too";
    EXPECT_EQ(cape->hullLength, 8);
}

// Both skins hold an attachment called "cape" for the same slot. The one in "alt" takes triangles
// and vertices from the default skin's mesh but keeps its own region, so its texture coordinates
// have to be worked out separately.
TEST_F(CharacterTest, LinkedMeshSharesItsParentsGeometryWithItsOwnRegion)
{
    spine::Skin* alt = data->findSkin("alt");
    ASSERT_TRUE(alt);
    auto* parent = static_cast<spine::MeshAttachment*>(data->getDefaultSkin()->getAttachment(slotIndex("cape"), "cape"));
    auto* linked = static_cast<spine::MeshAttachment*>(alt->getAttachment(slotIndex("cape"), "cape"));
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->getParentMesh(), parent);
    EXPECT_EQ(linked->getTriangles(), parent->getTriangles());
    EXPECT_EQ(linked->vertices, parent->vertices);
    EXPECT_EQ(linked->getRendererObject(), atlas->findRegion("cape_alt"));
    // 0.3125 of the page width, which comes from the region "cape_alt" and not from the parent's.
    EXPECT_FLOAT_EQ(linked->getUVs()[0], 40 / 128.0f);

    // A new skeleton shows the default skin's attachments. Setting "alt" swaps the cape that is
    // already showing, while slots that "alt" leaves out keep theirs.
    spine::Skeleton skeleton(data.get());
    EXPECT_EQ(skeleton.findSlot("cape")->getAttachment(), parent);
    skeleton.setSkin(alt);
    EXPECT_EQ(skeleton.findSlot("cape")->getAttachment(), linked);
    EXPECT_EQ(skeleton.findSlot("torso")->getAttachment()->getName(), "torso") << "the default skin fills the rest";
    // An unknown name is reported by the return value.
    EXPECT_FALSE(skeleton.setSkin("missing"));
}

// Every animation, looping, over two of its lengths: a smoke run for the sanitizers.
TEST_F(CharacterTest, EveryAnimationPlays)
{
    spine::Skeleton skeleton(data.get());
    spine::AnimationStateData stateData(data.get());
    stateData.setDefaultMix(0.2f);
    spine::AnimationState state(&stateData);
    // Room for 64 vertices at a stride of 9 floats. A fixture mesh with more vertices needs a
    // larger buffer, as the buffer's length is not passed to computeWorldVertices.
    std::vector<float> vertices(64 * 9);
    for (const auto& animation : data->getAnimations())
    {
        // All animations go on track 0, so each one after the first replaces its predecessor and
        // is blended in over the default mix of 0.2 seconds.
        ASSERT_TRUE(state.setAnimation(0, animation.get(), true));
        // 250 frames of 1/60 second are about 4.17 seconds, just past two rounds of the 2 second
        // "idle".
        for (int frame = 0; frame < 250; ++frame)
        {
            skeleton.update(1 / 60.0f);
            state.update(1 / 60.0f);
            // The order matters: the state writes the bones' local pose, updateWorldTransform
            // turns it into world transforms, and the mesh vertices are computed from those.
            // Swapping the two calls would draw the previous frame's pose.
            state.apply(skeleton);
            skeleton.updateWorldTransform();
            for (spine::Slot* slot : skeleton.getDrawOrder())
                if (slot->getAttachment() && slot->getAttachment()->getType() == spine::AttachmentType::Mesh)
                {
                    auto* mesh = static_cast<spine::MeshAttachment*>(slot->getAttachment());
                    mesh->computeWorldVertices(*slot, 0, mesh->getWorldVerticesLength(), vertices.data(), 0, 9);
                }
        }
    }
    // Draw order keys may rearrange the slots but must not lose or add one.
    EXPECT_EQ(skeleton.getDrawOrder().size(), skeleton.getSlots().size());
}

// Here "skins" is an object keyed by skin name instead of an array of named skins. In "red" the
// attachment "box" has the path "quad", so it is still looked up as "box" while its region has
// another name.
TEST(SkeletonJsonTest, OlderObjectFormOfSkins)
{
    auto atlas = SmallAtlas();
    auto data = ReadSkeleton(atlas.get(), R"({"bones":[{"name":"root"}],
        "slots":[{"name":"s","bone":"root","attachment":"box"}],
        "skins":{"default":{"s":{"box":{"width":20,"height":10}}},"red":{"s":{"box":{"path":"quad","color":"ff0000ff"}}}}})");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->getSkins().size(), 2u);
    ASSERT_TRUE(data->getDefaultSkin());
    EXPECT_TRUE(data->findSkin("red")->getAttachment(0, "box"));
}

// One broken file and the text its error must contain.
struct BadSkeleton
{
    const char* file;
    // Matched as a substring, so the wording around it is free to change.
    const char* message;
};

class MalformedSkeletonTest : public testing::TestWithParam<BadSkeleton>
{
};

// The atlas is the good one, so a failure can be blamed on the skeleton file. Reading must return
// null and leave an error holding both the row's message and the full path.
TEST_P(MalformedSkeletonTest, GivesNullAndNamesTheProblem)
{
    auto atlas = spine::Atlas::readFile(SpineFixture("character.atlas"), nullptr);
    ASSERT_TRUE(atlas);
    spine::SkeletonJson json(atlas.get());
    const std::string path = SpineFixture(std::string("bad/") + GetParam().file);
    EXPECT_FALSE(json.readSkeletonDataFile(path));
    EXPECT_NE(json.getError().find(GetParam().message), std::string::npos) << json.getError();
    EXPECT_NE(json.getError().find(path), std::string::npos) << "the error names the file";
}

// Where a message has a part in brackets, it also says which bone, attachment or animation the
// problem belongs to. The last file does not exist, so a failed read is reported the same way as
// bad content.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedSkeletonTest,
    testing::Values(BadSkeleton{"not_json.json", "not valid JSON"}, BadSkeleton{"truncated.json", "not valid JSON"},
                    BadSkeleton{"not_object.json", "not a JSON object"},
                    BadSkeleton{"missing_parent.json", "parent bone not found: shoulder (bone arm)"},
                    BadSkeleton{"slot_bone_missing.json", "slot bone not found: nobody"},
                    BadSkeleton{"region_missing.json", "region not found in atlas: no_such_region (attachment torso, skin default)"},
                    BadSkeleton{"mesh_triangle_out_of_range.json", "triangle index out of range"},
                    BadSkeleton{"mesh_without_uvs.json", "mesh needs uvs"},
                    BadSkeleton{"weighted_bad_bone.json", "missing bone"},
                    BadSkeleton{"weighted_truncated.json", "malformed"},
                    BadSkeleton{"linked_parent_missing.json", "linked mesh parent not found: cape"},
                    BadSkeleton{"bad_curve.json", "unknown curve wobbly (animation a)"},
                    BadSkeleton{"keys_out_of_order.json", "not in time order"},
                    BadSkeleton{"draw_order_bad_offset.json", "offset out of range"},
                    BadSkeleton{"animation_bone_missing.json", "animation bone not found: tail"},
                    BadSkeleton{"animation_slot_missing.json", "animation slot not found: hat"},
                    BadSkeleton{"wrong_value_type.json", "expected a number for \"x\" (bone root)"},
                    BadSkeleton{"bad_color.json", "bad colour"},
                    BadSkeleton{"unsupported_version.json", "unsupported skeleton version 4.0.31"},
                    BadSkeleton{"bad_transform_mode.json", "unknown transform mode sideways"},
                    BadSkeleton{"unknown_attachment_type.json", "unknown attachment type hologram"},
                    BadSkeleton{"skin_slot_missing.json", "skin slot not found: nowhere"},
                    BadSkeleton{"no_such_file.json", "cannot read skeleton file"}));
} // namespace
