/*
 * Checks how skeletons are loaded, posed, drawn, copied and rebuilt, mostly by reading single
 * window pixels around small figures made in code. Region, Page and Box write the atlas and JSON
 * text, LoadParts loads the standard figure from it, and AddSkeleton makes an object whose
 * component looks the loaded data up by path. A load therefore comes before AddSkeleton, except
 * where a test is about data that is late or broken. Each part has one flat colour, so a single
 * pixel tells which part was drawn there.
 */
#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DrawFrameSupport.h"
#include "Graphics/Mesh.h"
#include "Graphics/Shader.h"
#include "Graphics/SkeletonRenderable.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Slot.h"
#include "Platform/Spine/TrackEntry.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Space/LoadingScreen.h"

namespace
{
using Json = nlohmann::ordered_json;

const glm::u8vec4 kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255), kGreen(0, 255, 0, 255),
    kBlack(0, 0, 0, 255);

// One atlas entry: an unrotated 8 x 8 cell whose corner is at (x, y) on the page named before it.
// The position must match a rectangle painted by WritePage, or the part samples another colour.
std::string Region(const std::string& regionName, int x, int y)
{
    return regionName + "\n  rotate: false\n  xy: " + std::to_string(x) + ", " + std::to_string(y) +
           "\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";
}

// The leading newline matters: an empty line ends the page before it in the atlas format, so pages
// and their regions can be joined by plain concatenation.
std::string Page(const std::string& file)
{
    return "\n" + file + "\nsize: 32,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
}

// A 20-unit box (the importer reads at 0.01) on a bone.
Json Box(const std::string& regionName)
{
    // No "type" is given, so the importer reads a plain region attachment, and without a "path"
    // the key itself is the name looked up in the atlas.
    return {{regionName, {{"width", 2000}, {"height", 2000}}}};
}

// Bones "root", "right" 40 units right and "up" and "down" 40 units up and down. Slots in draw
// order: a red box on the root, a clipping attachment, a blue box on "right", a white box on "up"
// and a white triangle mesh on "down". Animations: "still" (first, keys nothing), "spin" (1 s) and
// "long" (2 s).
Json PartsSkeleton()
{
    // A parent has to stand before its children, as the importer resolves it while reading.
    // Positions are relative to the parent and scaled too: 4000 becomes 40 units.
    Json bones = Json::array({{{"name", "root"}},
                              {{"name", "right"}, {"parent", "root"}, {"x", 4000}},
                              {{"name", "up"}, {"parent", "root"}, {"y", 4000}},
                              {{"name", "down"}, {"parent", "root"}, {"y", -4000}}});
    Json slots = Json::array({{{"name", "red"}, {"bone", "root"}, {"attachment", "red"}},
                              {{"name", "clip"}, {"bone", "root"}, {"attachment", "clip"}},
                              {{"name", "blue"}, {"bone", "right"}, {"attachment", "blue"}},
                              {{"name", "white"}, {"bone", "up"}, {"attachment", "white"}},
                              {{"name", "mesh"}, {"bone", "down"}, {"attachment", "tri"}}});
    // The clipping triangle is only 1 unit wide after scaling (100 x 0.01) and sits on the root,
    // while its range runs up to "blue", 40 units away. Applied, it would cut the blue box away
    // entirely, so a blue pixel in the tests shows that the attachment does not clip. The mesh has
    // as many vertex numbers as uv numbers, which marks it as unweighted; its triangle is 20 units
    // wide and high around its bone.
    Json attachments = {{"red", Box("red")},
                        {"clip", {{"clip", {{"type", "clipping"}, {"end", "blue"}, {"vertexCount", 3},
                                            {"vertices", {0, 0, 100, 0, 0, 100}}}}}},
                        {"blue", Box("blue")},
                        {"white", Box("white")},
                        {"mesh", {{"tri", {{"type", "mesh"}, {"path", "white"}, {"uvs", {0, 1, 1, 1, 0.5, 0}},
                                           {"triangles", {0, 1, 2}}, {"vertices", {-1000, -1000, 1000, -1000, 0, 1000}},
                                           {"hull", 3}}}}}};
    // An animation lasts until its last key, so this one is 1 s long and the next one 2 s.
    Json spin = {{"bones", {{"right", {{"rotate", Json::array({{{"time", 0}, {"angle", 0}}, {{"time", 1}, {"angle", 90}}})}}}}}};
    Json longer = {{"bones", {{"up", {{"translate", Json::array({{{"time", 0}, {"x", 0}}, {{"time", 2}, {"x", 100}}})}}}}}};
    // The ordered JSON type keeps "still" in first place. With sorted keys "long" would come
    // first, and the tests that expect "still" to play from the start would fail.
    return {{"skeleton", {{"spine", "3.8.99"}}},
            {"bones", bones},
            {"slots", slots},
            {"skins", Json::array({{{"name", "default"}, {"attachments", attachments}}})},
            {"animations", {{"still", Json::object()}, {"spin", spin}, {"long", longer}}}};
}

// Adds the loading and placing of figures to the frame drawing and pixel reading of its base.
class SkeletonTest : public DrawFrameTest
{
protected:
    // Loads the parts figure, under animPath when one is given. That lets a test put the same
    // picture behind the player's path, where the component behaves differently.
    Resource<SpineData>* LoadParts(const std::string& animPath = "")
    {
        // The three painted cells start at x 0, 8 and 16, the same places the atlas regions name
        // below.
        WritePage("data/Animations/Parts/parts.png", 32, 8, {{{0, 0, 8, 8}, kRed}, {{8, 0, 8, 8}, kBlue}, {{16, 0, 8, 8}, kWhite}});
        return LoadSkeleton("Parts", Page("parts.png") + Region("red", 0, 0) + Region("blue", 8, 0) + Region("white", 16, 0),
                            PartsSkeleton().dump(), animPath);
    }

    // The component joins its owner, which already has its position and scale, before it is given
    // the path and initialized. The update by 0 seconds poses the bones without moving the clock,
    // so a test starts at time 0 with the parts in place.
    SkeletonRenderable* AddSkeleton(const std::string& animPath, const glm::vec3& position, float scale = 1.0f)
    {
        GameObject* object = AddObject("Figure", position, scale);
        auto* skeleton = Factory::Instance()->Create<SkeletonRenderable>();
        object->AddComponent(skeleton);
        skeleton->FromJson({{"mSpineData", animPath}});
        skeleton->Initialize();
        skeleton->UpdateAnimation(0.0f);
        return skeleton;
    }

    // The skeleton drawn alone through the space's camera; the triangles the GL drew.
    GLuint DrawAlone(SkeletonRenderable* skeleton)
    {
        // The program has to be in use before its matrix is set. The identity will do, because
        // callers look at the number of triangles and not at where they land.
        Shader* shader = skeleton->GetShader();
        shader->Use();
        shader->SetMat4("CamToProj", glm::mat4(1.0f));
        PrimitiveCounter counter;
        skeleton->Render();
        return counter.Stop();
    }
};

const char* kParts = "./data/Animations/Parts/Parts.anim";
} // namespace

TEST_F(SkeletonTest, PartsDrawAtTheirPlacesMirroredAndTinted)
{
    ASSERT_NE(LoadParts(), nullptr);
    // With the root at x = 100 the red box covers 90 to 110 and the blue one 130 to 150, so x =
    // 120 lies in the gap and x = 60 is where the blue box lands when mirrored.
    SkeletonRenderable* skeleton = AddSkeleton(kParts, {100.0f, 0.0f, 0.0f});
    ASSERT_NE(skeleton->mSkeleton, nullptr);
    EXPECT_EQ(skeleton->GetCurrentAnimationName(), "still") << "the first animation loops from the start";

    RenderFrame();
    EXPECT_EQ(Pixel(100, 0), kRed);
    EXPECT_EQ(Pixel(140, 0), kBlue);
    EXPECT_EQ(Pixel(100, 40), kWhite);
    // Read 2 units below the bone at -40, where the triangle is still 12 units wide: it narrows
    // from 20 at y = -50 to nothing at y = -30.
    EXPECT_EQ(Pixel(100, -42), kWhite) << "the mesh's triangle";
    EXPECT_EQ(Pixel(120, 0), kBlack);
    EXPECT_EQ(Pixel(60, 0), kBlack);

    // Mirroring is about the owner's position and not the window's centre: blue goes from 100 + 40
    // to 100 - 40, and red stays.
    skeleton->SetFlipX(true);
    RenderFrame();
    EXPECT_EQ(Pixel(60, 0), kBlue);
    EXPECT_EQ(Pixel(140, 0), kBlack);
    EXPECT_EQ(Pixel(100, 0), kRed);

    // The tint multiplies every slot: white turns green, red turns black.
    skeleton->SetFlipX(false);
    skeleton->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    RenderFrame();
    EXPECT_EQ(Pixel(100, 40), kGreen);
    EXPECT_EQ(Pixel(100, 0), kBlack);

    // The owner's scale and the slot colour as it stands (no attachment colour taken in).
    skeleton->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    skeleton->mSkeleton->findSlot("white")->getColor().set(1.0f, 1.0f, 0.0f, 1.0f);
    // The scale applies to the bone offsets as well as the boxes: blue moves from 100 + 40 to 100
    // + 80, and white from 40 up to 80 up.
    skeleton->GetOwner()->GetComponent<TransformComponent>()->SetWorldScale({2.0f, 2.0f});
    RenderFrame();
    EXPECT_EQ(Pixel(180, 0), kBlue);
    EXPECT_EQ(Pixel(100, 80), glm::u8vec4(255, 255, 0, 255));
}

// The player's file is bound with "charger.shader" by Initialize and drawn with "spine.shader":
// the camera's matrix goes along to the program it switches to.
TEST_F(SkeletonTest, ThePlayersFileDrawsThroughTheCameraAfterItsShaderSwitch)
{
    // The ordinary parts figure loaded under the player's path: the choice of shader hangs on the
    // path and not on what the file holds.
    ASSERT_NE(LoadParts(SkeletonRenderable::kPlayerFile), nullptr);
    SkeletonRenderable* player = AddSkeleton(SkeletonRenderable::kPlayerFile, {-100.0f, 0.0f, 0.0f});
    ASSERT_EQ(player->GetShader(), RenderManager::Instance()->GetShader("charger.shader"));
    RenderFrame();
    EXPECT_EQ(player->GetShader(), RenderManager::Instance()->GetShader("spine.shader"));
    EXPECT_EQ(Pixel(-100, 0), kRed);
    EXPECT_EQ(Pixel(-60, 0), kBlue);
    // The next frame the pass binds "spine.shader" itself.
    RenderFrame();
    EXPECT_EQ(Pixel(-100, 0), kRed);
}

TEST_F(SkeletonTest, EachRunOfAttachmentsOnOnePageIsOneDraw)
{
    WritePage("data/Animations/Pages/a.png", 32, 8, {{{0, 0, 8, 8}, kRed}});
    WritePage("data/Animations/Pages/b.png", 32, 8, {{{0, 0, 8, 8}, kBlue}});
    // Page "c.png" is never written: its attachments have no texture and are skipped.
    const std::string atlas = Page("a.png") + Region("ra", 0, 0) + Page("b.png") + Region("rb", 0, 0) + Page("c.png") + Region("rc", 0, 0);
    Json bones = Json::array();
    Json slots = Json::array();
    Json attachments = Json::object();
    // The pages go a, b, a, c, b, so the page changes between all neighbours and earlier pages
    // come back later. This is the case where a batch could be drawn again or under the wrong
    // texture.
    const char* regions[] = {"ra", "rb", "ra", "rc", "rb"};
    for (int i = 0; i < 5; ++i)
    {
        const std::string name = "s" + std::to_string(i);
        bones.push_back({{"name", name}, {"x", (i - 2) * 3000}});
        // The first bone is the root and the other four hang directly from it, so they do not add
        // up along a chain.
        if (i > 0)
            bones.back()["parent"] = "s0";
        slots.push_back({{"name", name}, {"bone", name}, {"attachment", regions[i]}});
        attachments[name] = Box(regions[i]);
    }
    bones[0].erase("x");
    // The final positions: the root at -60 units and child i at 30 x i from it, which puts the
    // boxes at -60, -30, 0, 30 and 60. They are 20 wide, so 10 units stay free between them.
    bones[0]["x"] = -6000;
    for (int i = 1; i < 5; ++i)
        bones[i]["x"] = i * 3000;
    // The file has no animations, so the figure is drawn in its setup pose.
    Json skeleton = {{"skeleton", {{"spine", "3.8.99"}}}, {"bones", bones}, {"slots", slots},
                     {"skins", Json::array({{{"name", "default"}, {"attachments", attachments}}})}};
    // What the load prints is caught and dropped; no check reads it.
    testing::internal::CaptureStdout();
    ASSERT_NE(LoadSkeleton("Pages", atlas, skeleton.dump()), nullptr);
    testing::internal::GetCapturedStdout();
    SkeletonRenderable* figure = AddSkeleton("./data/Animations/Pages/Pages.anim", {0.0f, 0.0f, 0.0f});

    // Four boxes drawn, two triangles each, whatever the flushes: none is drawn twice.
    EXPECT_EQ(DrawAlone(figure), 8u);
    RenderFrame();
    EXPECT_EQ(Pixel(-60, 0), kRed);
    EXPECT_EQ(Pixel(-30, 0), kBlue);
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(Pixel(30, 0), kBlack) << "the page without a texture";
    EXPECT_EQ(Pixel(60, 0), kBlue);
}

TEST_F(SkeletonTest, AttachmentsBeyondTheBatchAreDroppedWithAMessage)
{
    WritePage("data/Animations/Crowd/crowd.png", 32, 8, {{{0, 0, 8, 8}, kWhite}});
    Json slots = Json::array();
    Json attachments = Json::object();
    // All 520 boxes lie on one bone and one page, so nothing but the size of the batch can end it.
    // A box takes 4 vertices: 511 of them take 2044, while the 512th would reach 2048 exactly, and
    // that is already refused. The last nine slots are left out.
    for (int i = 0; i < 520; ++i)
    {
        const std::string name = "s" + std::to_string(i);
        slots.push_back({{"name", name}, {"bone", "root"}, {"attachment", "w"}});
        attachments[name] = Box("w");
    }
    Json skeleton = {{"skeleton", {{"spine", "3.8.99"}}}, {"bones", Json::array({{{"name", "root"}}})}, {"slots", slots},
                     {"skins", Json::array({{{"name", "default"}, {"attachments", attachments}}})}};
    ASSERT_NE(LoadSkeleton("Crowd", Page("crowd.png") + Region("w", 0, 0), skeleton.dump()), nullptr);
    SkeletonRenderable* crowd = AddSkeleton("./data/Animations/Crowd/Crowd.anim", {0.0f, 0.0f, 0.0f});

    // The capture spans the single draw below and ends before RenderFrame, so the message looked
    // for comes from that draw.
    testing::internal::CaptureStdout();
    // 511 quads fit below 2048 vertices.
    EXPECT_EQ(DrawAlone(crowd), 2u * 511u);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("not enough vertex data\n"), std::string::npos) << out;
    RenderFrame();
    EXPECT_EQ(Pixel(0, 0), kWhite) << "the frame still draws";
}

TEST_F(SkeletonTest, TheDrawOrderWalkFollowsTheFileAndInitialize)
{
    struct Case
    {
        const char* path;
        bool backward;
        const char* shader;
    };
    // Paths are compared byte by byte, slashes included. The charger's path with backslashes walks
    // forward with "charger.shader"; the same path with forward slashes is treated like an
    // ordinary file.
    const std::vector<Case> cases = {
        {"./data/Animations\\ChargerEnemy\\ChargerEnemy.anim", false, "charger.shader"},
        {"./data/Animations\\FlyingEnemy\\FlyingEnemy.anim", true, "charger.shader"},
        {"./data/Animations/Tavik/Tavik.anim", true, "charger.shader"},
        {"./data/Animations\\TurretEnemy\\TurretEnemy.anim", true, "charger.shader"},
        {"./data/Animations\\GasEnemy\\GasEnemy.anim", false, "spine.shader"},
        {"./data/Animations/ChargerEnemy/ChargerEnemy.anim", true, "spine.shader"}, // bytes, not meaning
        {"./data/Animations/Parts/Parts.anim", true, "spine.shader"},
    };
    for (const Case& c : cases)
    {
        // Only the path is given and nothing is loaded, which is enough since Initialize decides
        // the direction and the shader from it. The resource is declared before the skeleton, so
        // it outlives it.
        Resource<SpineData> resource(c.path);
        SkeletonRenderable skeleton;
        skeleton.mSpineData = &resource;
        skeleton.Initialize();
        EXPECT_EQ(skeleton.WalksBackward(), c.backward) << c.path;
        EXPECT_EQ(skeleton.GetShader(), RenderManager::Instance()->GetShader(c.shader)) << c.path;
        EXPECT_FALSE(skeleton.mHDR || skeleton.mBloom);
        // The pointer is cleared first, so neither Shutdown nor the destructor meets the local
        // resource.
        skeleton.mSpineData = nullptr;
        skeleton.Shutdown();
    }
    // Before Initialize, the player's and the flying enemy's files walk forward.
    Resource<SpineData> player("./data/Animations/Tavik/Tavik.anim");
    SkeletonRenderable fresh;
    fresh.mSpineData = &player;
    // The same path answers true in the table above, so the direction depends on Initialize having
    // run and not on the path alone.
    EXPECT_FALSE(fresh.WalksBackward());
    fresh.mSpineData = nullptr;
    fresh.Shutdown();
}

TEST_F(SkeletonTest, AnimationCallsShareMixesAndAnswerSafelyWithoutData)
{
    Resource<SpineData>* parts = LoadParts();
    ASSERT_NE(parts, nullptr);
    SkeletonRenderable* first = AddSkeleton(kParts, {0.0f, 0.0f, 0.0f});
    SkeletonRenderable* second = AddSkeleton(kParts, {0.0f, 0.0f, 0.0f});

    // Set through the first skeleton and checked on the second below: the mix times live in the
    // resource that both share.
    first->SetMix("spin", "long", 0.3f);
    const spine::SkeletonData* data = parts->Get()->mSkeletonData;
    EXPECT_FLOAT_EQ(parts->Get()->mAnimationStateData->getMix(data->findAnimation("spin"), data->findAnimation("long")), 0.3f)
        << "held by the resource: every skeleton made from it blends so";
    second->SetAnimation("spin", false);
    // The step between the two calls is needed. Spine does not mix from an animation that was
    // never applied, so without it "long" would not blend from "spin" and the mix time would not
    // be 0.3.
    second->UpdateAnimation(0.1f);
    second->SetAnimation("long", true);
    EXPECT_FLOAT_EQ(second->mAnimationState->getCurrent(0)->getMixDuration(), 0.3f);

    first->SetAnimation("spin", true);
    // An unknown name and a null one are both ignored: "spin" goes on playing instead of the track
    // being emptied.
    first->SetAnimation("no such animation", false);
    first->SetAnimation(nullptr, false);
    EXPECT_EQ(first->GetCurrentAnimationName(), "spin");
    EXPECT_TRUE(first->HasAnimation("long"));
    EXPECT_FALSE(first->HasAnimation("nope"));
    EXPECT_FLOAT_EQ(first->GetAnimationTimeLeft(), 1.0f);
    // The time left is that of the new animation from its start, 2 s, with nothing carried over
    // from "spin".
    first->SetAnimation("long", false);
    EXPECT_FLOAT_EQ(first->GetAnimationTimeLeft(), 2.0f);
    // The animation moves the bone as the clock runs.
    first->UpdateAnimation(0.5f);
    EXPECT_NEAR(first->mSkeleton->findBone("up")->worldX, 0.25f, 1e-4f) << "100 units x 0.01 over 2 s, at 0.5 s";

    // An emptied track, then no spine data at all: null, "" and -1, and nothing breaks.
    first->mAnimationState->clearTracks();
    EXPECT_EQ(first->GetCurrentAnimation(), nullptr);
    EXPECT_EQ(first->GetCurrentAnimationName(), "");
    EXPECT_FLOAT_EQ(first->GetAnimationTimeLeft(), -1.0f);
    auto* bare = Factory::Instance()->Create<SkeletonRenderable>();
    // This component is never added to an object, so nobody else would free it.
    std::unique_ptr<SkeletonRenderable> owned(bare);
    // A path that no one has loaded leaves the data pointer null. The calls that follow meet a
    // component with no skeleton, animation state or mesh data to work on.
    bare->FromJson({{"mSpineData", "./data/Animations/None/None.anim"}});
    EXPECT_EQ(bare->mSpineData, nullptr);
    EXPECT_EQ(bare->GetCurrentAnimation(), nullptr);
    EXPECT_EQ(bare->GetCurrentAnimationName(), "");
    EXPECT_FLOAT_EQ(bare->GetAnimationTimeLeft(), -1.0f);
    EXPECT_EQ(bare->FindAnimation("spin"), nullptr);
    // These calls have no result to check; the test is that each returns without touching the
    // absent data.
    bare->SetMix("a", "b", 1.0f);
    bare->SetAnimation("spin", true);
    bare->UpdateAnimation(0.1f);
    bare->Render();
    bare->Shutdown();
}

TEST_F(SkeletonTest, ALateFindAndAReloadRebuildTheSkeletonFromTheirData)
{
    GameObject* object = AddObject("Late", {0.0f, 0.0f, 0.0f});
    auto* skeleton = Factory::Instance()->Create<SkeletonRenderable>();
    object->AddComponent(skeleton);
    // The component comes before its file here, the reverse of the other tests: FromJson finds
    // nothing, but keeps the path so that Initialize can look again.
    skeleton->FromJson({{"mSpineData", kParts}});
    EXPECT_EQ(skeleton->mSpineData, nullptr) << "not loaded yet";
    nlohmann::json written;
    skeleton->ToJson(written);
    EXPECT_EQ(written.at("mSpineData"), kParts) << "the stored path keeps the file loadable";

    Resource<SpineData>* parts = LoadParts();
    ASSERT_NE(parts, nullptr);
    skeleton->Initialize();
    ASSERT_NE(skeleton->mSkeleton, nullptr);
    // Compared by pointer: the skeleton must be built on the very data the resource holds, which
    // matters once that data is replaced below.
    EXPECT_EQ(skeleton->mSkeleton->getData(), parts->Get()->mSkeletonData);
    EXPECT_EQ(skeleton->GetCurrentAnimationName(), "still");

    // The file read again with other animations: the skeleton follows before it plays them.
    Json changed = PartsSkeleton();
    // Only the animations change; bones, slots and skin stay, so the red box is still expected in
    // the middle at the end.
    changed["animations"] = {{"fresh", Json::object()}};
    mData.Write("data/Animations/Parts/Parts.json", changed.dump());
    ResourceManager::Instance()->Load(kParts);
    // The resource now holds new data while the skeleton was built on the old. The update has to
    // notice this and rebuild before it applies an animation, or it would work on data that has
    // been replaced.
    skeleton->UpdateAnimation(0.016f);
    EXPECT_EQ(skeleton->mSkeleton->getData(), parts->Get()->mSkeletonData);
    EXPECT_TRUE(skeleton->HasAnimation("fresh"));
    EXPECT_FALSE(skeleton->HasAnimation("spin"));
    skeleton->SetAnimation("fresh", true);
    EXPECT_EQ(skeleton->GetCurrentAnimationName(), "fresh");
    RenderFrame();
    EXPECT_EQ(Pixel(0, 0), kRed);
}

TEST_F(SkeletonTest, JsonCopiesAndBadFiles)
{
    ASSERT_NE(LoadParts(), nullptr);
    SkeletonRenderable* skeleton = AddSkeleton(kParts, {0.0f, 0.0f, 0.0f});
    skeleton->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    skeleton->SetFlipX(true);
    // Set only to show below that a copy does not take it over, unlike the colour and the
    // mirroring.
    skeleton->mBloom = true;
    nlohmann::json written;
    skeleton->ToJson(written);
    EXPECT_EQ(written.at("mSpineData"), kParts);
    EXPECT_FALSE(written.contains("Color_Modulation")) << "only the path is kept";

    std::unique_ptr<IComp> clone(skeleton->CloneComponent());
    auto* copy = dynamic_cast<SkeletonRenderable*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mSpineData, skeleton->mSpineData);
    ASSERT_NE(copy->mSkeleton, nullptr);
    // The data is shared between the two, but each needs a skeleton of its own, or posing one
    // would move the other.
    EXPECT_NE(copy->mSkeleton, skeleton->mSkeleton);
    EXPECT_EQ(copy->GetColor(), skeleton->GetColor());
    EXPECT_TRUE(copy->GetFlipX());
    EXPECT_FALSE(copy->mBloom);
    copy->Shutdown();

    // A path that is a number raises the JSON library's type error, and FromJson lets it through
    // to the caller.
    EXPECT_THROW(skeleton->FromJson({{"mSpineData", 3}}), nlohmann::json::exception);

    // A skeleton file that does not parse gives no resource and the reader's line; a component
    // naming it has no skeleton and draws nothing.
    mData.Write("data/Animations/Broken/Broken.json", "{\"bones\": [");
    mData.Write("data/Animations/Broken/Broken.atlas", Page("parts.png") + Region("red", 0, 0));
    // An .anim file is two lines: the path of the skeleton's JSON, then the path of its atlas.
    mData.Write("data/Animations/Broken/Broken.anim", "./data/Animations/Broken/Broken.json\n./data/Animations/Broken/Broken.atlas\n");
    testing::internal::CaptureStdout();
    ResourceManager::Instance()->Load("./data/Animations/Broken/Broken.anim");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR! Loading skel data Json"), std::string::npos) << out;
    EXPECT_EQ(FindResource<SpineData>("./data/Animations/Broken/Broken.anim"), nullptr);
    // The good figure has to be gone before the frame is checked for being empty, as it would
    // light the same place.
    mSpace->DestroyObject(skeleton->GetOwner());
    mSpace->Update();
    SkeletonRenderable* broken = AddSkeleton("./data/Animations/Broken/Broken.anim", {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(broken->mSkeleton, nullptr);
    RenderFrame();
    // A box of all -1 means that no pixel is lit.
    EXPECT_EQ(LitBox(), glm::ivec4(-1));
}

TEST_F(SkeletonTest, AMeshPutOffDuringALoadIsMadeAfterItAndNothingDrawsBefore)
{
    ASSERT_NE(LoadParts(), nullptr);
    // With GL work off, Initialize makes everything but the mesh and enters the component in the
    // deferred list. The flag belongs to a shared object, so it is turned on again before any
    // assertion can leave the test.
    Menus::Instance()->mGLWorkAllowed = false;
    SkeletonRenderable* skeleton = AddSkeleton(kParts, {0.0f, 0.0f, 0.0f});
    Menus::Instance()->mGLWorkAllowed = true;
    EXPECT_EQ(skeleton->mMesh, nullptr);
    ASSERT_EQ(Menus::Instance()->mDeferredRenderables, std::vector<Renderable*>{skeleton});

    testing::internal::CaptureStdout();
    RenderFrame();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("spine render: model is null\n"), std::string::npos);
    EXPECT_EQ(LitBox(), glm::ivec4(-1));

    Scene* scene = Scene::Instance();
    FinishDeferredMeshes(scene->mTextAwaitingMesh, scene->mSpacesAwaitingLineMesh);
    EXPECT_TRUE(Menus::Instance()->mDeferredRenderables.empty());
    ASSERT_NE(skeleton->mMesh, nullptr);
    // The mesh has its full size from the start, whatever the figure needs. The 511 boxes that fit
    // use 511 x 6 = 3066 indices, well within 4096.
    EXPECT_EQ(skeleton->mMesh->mVertices.size(), 2048u);
    EXPECT_EQ(skeleton->mMesh->mIndices.size(), 4096u);
    RenderFrame();
    EXPECT_EQ(Pixel(0, 0), kRed);

    // Shut down before its mesh came: it leaves the list.
    Menus::Instance()->mGLWorkAllowed = false;
    SkeletonRenderable* early = AddSkeleton(kParts, {0.0f, 0.0f, 0.0f});
    Menus::Instance()->mGLWorkAllowed = true;
    // If the pointer stayed in the list, the next round of deferred meshes would make one for a
    // component that has been shut down.
    early->Shutdown();
    EXPECT_TRUE(Menus::Instance()->mDeferredRenderables.empty());
}

TEST_F(SkeletonTest, TheLoadingScreenDrawToTheBoundTarget)
{
    ASSERT_NE(LoadParts(), nullptr);
    SkeletonRenderable* skeleton = AddSkeleton(kParts, {0.0f, 0.0f, 0.0f});
    Shader* shader = skeleton->GetShader();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Turned off on purpose, so that finding it on afterwards shows that the draw itself enables
    // it.
    glDisable(GL_DEPTH_TEST);
    shader->Use();
    // No camera or render pass takes part here, so the test supplies the projection itself. It
    // must go to the program the skeleton is about to draw with.
    shader->SetMat4("CamToProj", LoadingProjection(kWidth, kHeight));
    skeleton->RenderToCurrentTarget();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(Pixel(0, 0), kRed) << "straight into the window";
    EXPECT_EQ(Pixel(40, 0), kBlue);
}
