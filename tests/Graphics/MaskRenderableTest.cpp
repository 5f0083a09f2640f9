/*
 * Draws masks in a hidden scene and reads back pixels, fields and GL names to pin down how
 * MaskRenderable behaves. The first two tests check what a frame shows with and without a render
 * target. The third walks the level-load handshake: while the scene's mGLWorkAllowed is false, new
 * masks queue for a target and dead ones queue their GL names, and the queues are worked off once
 * it is true again. The last runs a table of JSON inputs through loading, saving and cloning. The
 * queues and the flag live in the Scene singleton, so they outlast a test unless they are reset.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Resource.h"
#include "Engine/Settings.h"
#include "Graphics/MaskRenderable.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Texture.h"
#include "Space/LoadingScreen.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "SpriteScene.h"

namespace
{
using Rgba = glm::u8vec4;
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};

// Adds one thing to SpriteScene: the Scene singleton's load state is put back after each test.
// GoogleTest runs TearDown even when an ASSERT has ended the test body early, so a failure halfway
// through a simulated load cannot leak into the next test.
class MaskRenderableTest : public SpriteScene
{
protected:
    void TearDown() override
    {
        Scene* scene = Scene::Instance();
        // Set before the base class tears down, so that masks shut down from there on see the
        // state outside a load and do not queue their GL names again.
        scene->mGLWorkAllowed = true;
        // The queue holds raw pointers to masks, so no entry may survive into a test where those
        // masks are gone.
        scene->mMasksAwaitingTarget.clear();
        scene->mFramebuffersToDelete.clear();
        scene->mTexturesToDelete.clear();
        SpriteScene::TearDown();
    }
};

TEST_F(MaskRenderableTest, ANewMaskShowsItsTextureAndAFillerMultiplies)
{
    const std::string red = MakeSolidTexture("red", kRed);
    const std::string grey = MakeSolidTexture("grey", {128, 128, 128, 255});
    Space* space = AddSpace(0);
    MaskRenderable* mask = AddDrawable<MaskRenderable>(space, "Mask", {0, 0, -1}, {100, 100});
    mask->SetTexture(red);
    mask->mFillerTexture = FindResource<Texture>(grey);
    // The later pixel checks mean nothing without a target, so the test stops here if there is
    // none.
    ASSERT_NE(mask->mFramebuffer, 0u) << "made at once outside a level load";
    EXPECT_EQ(mask->mMaskTransform.mScale, glm::vec3(0.0f)) << "a new filler has no area";
    Frame();
    // The mask is 100 units wide and centred on the origin, so it covers -50 to 50. The points (0,
    // 0) and (-30, 30) lie inside it and (70, 0) lies outside.
    EXPECT_TRUE(Near(Pixel(0, 0), kRed));
    EXPECT_TRUE(Near(Pixel(-30, 30), kRed));
    EXPECT_TRUE(Near(Pixel(70, 0), kBackground));

    // The filler over the right half of the mask (and beyond it, where the mask is empty).
    mask->mMaskTransform.mPosition = {50, 0, 0};
    // Centred at x = 50 with a width of 100, the filler spans x from 0 to 100 and y from -100 to
    // 100. It covers the mask's right half and reaches 50 units past its edge.
    mask->mMaskTransform.mScale = {100, 200, 1};
    Frame();
    // Red times grey, channel by channel: 255 * 128 / 255 = 128 for red, and 0 for the other two.
    EXPECT_TRUE(Near(Pixel(25, 0), {128, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(-25, 0), kRed));
    // x = 75 is inside the filler but beyond the mask's edge at 50, so the filler must not show up
    // on its own.
    EXPECT_TRUE(Near(Pixel(75, 0), kBackground)) << "nothing where the mask is empty";
    // The frame must leave the mask with its ordinary shader, whatever it used for multiplying the
    // filler in.
    EXPECT_EQ(mask->GetShader(), RenderManager::Instance()->GetShader("gpu_basic.shader")) << "given back";
}

TEST_F(MaskRenderableTest, AMaskWithoutATargetDrawsNothingAndKeepsTheWindow)
{
    const std::string green = MakeSolidTexture("green", kGreen);
    Space* space = AddSpace(0);
    MaskRenderable* mask = AddDrawable<MaskRenderable>(space, "Mask", {0, 0, -1}, {100, 100});
    // Puts the mask in the state of one whose target has not been made yet, while it is still part
    // of the space and gets drawn.
    mask->DeleteRenderTarget();
    ASSERT_EQ(mask->mFramebuffer, 0u);
    AddDrawable<Renderable>(space, "Sprite", {200, 0, 0}, {40, 40})->SetTexture(green);
    Frame();
    // The sprite is the control: it proves that the frame still reached the window, so the
    // background at the mask's place is not just the result of a frame that drew nothing.
    EXPECT_TRUE(Near(Pixel(200, 0), kGreen));
    EXPECT_TRUE(Near(Pixel(0, 0), kBackground));
}

TEST_F(MaskRenderableTest, TargetsWaitOnlyWhileTheLoaderBuildsALevel)
{
    Scene* scene = Scene::Instance();
    Space* space = AddSpace(0, false);

    // A level change requested by gameplay does not hold the target back.
    scene->mLevelChangeRequested = true;
    MaskRenderable* requested = AddDrawable<MaskRenderable>(space, "Requested", {0, 0, 0}, {10, 10});
    // The flag needs to be up only during AddDrawable, because that is where the target is made or
    // held back.
    scene->mLevelChangeRequested = false;
    EXPECT_NE(requested->mFramebuffer, 0u);
    EXPECT_TRUE(scene->mMasksAwaitingTarget.empty());

    // Made while the loader builds a level: queued; one shut down before the load ends leaves the queue.
    scene->mGLWorkAllowed = false;
    MaskRenderable* waiting = AddDrawable<MaskRenderable>(space, "Waiting", {0, 0, 0}, {10, 10});
    MaskRenderable* dropped = AddDrawable<MaskRenderable>(space, "Dropped", {0, 0, 0}, {10, 10});
    EXPECT_EQ(waiting->mFramebuffer, 0u);
    // The queue keeps the order of creation, and this comparison depends on it.
    ASSERT_EQ(scene->mMasksAwaitingTarget, (std::vector<MaskRenderable*>{waiting, dropped}));
    space->DestroyObject(dropped->GetOwner());
    // DestroyObject is followed by the call that carries out pending destruction, so the queue is
    // checked after the mask is really gone. An entry left behind would be a dangling pointer by
    // the time targets are created.
    space->DestroyPendingObjects();
    EXPECT_EQ(scene->mMasksAwaitingTarget, std::vector<MaskRenderable*>{waiting});

    // A live mask shut down during the load queues its framebuffer and texture.
    const uint32_t framebuffer = requested->mFramebuffer, texture = requested->mColorTexture;
    requested->Shutdown();
    EXPECT_EQ(scene->mFramebuffersToDelete, std::vector<uint32_t>{framebuffer});
    EXPECT_EQ(scene->mTexturesToDelete, std::vector<uint32_t>{texture});
    EXPECT_TRUE(glIsTexture(texture)) << "not touched off the main thread's turn";

    // The main thread's side of the switch.
    scene->mGLWorkAllowed = true;
    // Old names are released before new targets are made, so the two sets of full-size textures do
    // not have to exist side by side.
    DeleteQueuedFramebuffers(scene->mFramebuffersToDelete);
    DeleteQueuedTextures(scene->mTexturesToDelete);
    CreateMaskTargets(scene->mMasksAwaitingTarget);
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    EXPECT_FALSE(glIsTexture(texture));
    ASSERT_NE(waiting->mFramebuffer, 0u);
    GLint width = 0, height = 0;
    // The size queries work on the bound texture, so it has to be bound first.
    glBindTexture(GL_TEXTURE_2D, waiting->mColorTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // The target has the size kWidth by kHeight, not the mask's own scale of 10 by 10.
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);

    // Outside a load, shutting down deletes both at once.
    const uint32_t ownTexture = waiting->mColorTexture;
    waiting->Shutdown();
    EXPECT_FALSE(glIsTexture(ownTexture));
    EXPECT_EQ(waiting->mFramebuffer, 0u);
}

TEST_F(MaskRenderableTest, JsonAndClones)
{
    const std::string red = MakeSolidTexture("red", kRed);
    // The default filler is looked up under this name, so the texture has to exist before any mask
    // is created. The returned path is compared with the clone's filler below.
    const std::string fallBack = MakeSolidTexture("bakugo", kGreen);
    // One input and what it must do to a mask that already holds the preset values from the loop
    // below. The check is a plain function pointer, so its lambdas cannot capture anything.
    struct Case
    {
        const char* label;
        nlohmann::json stored;
        void (*check)(const MaskRenderable&);
    };
    const std::vector<Case> cases = {
        {"every key",
         {{"CurrentTexTwo", "./data/Textures/red.png"},
          {"mask_transform", {{"Position", {1, 2, 3}}, {"Scale", {4, 5}}, {"Orientation", 0.5}}},
          {"FlipX", true}},
         [](const MaskRenderable& m) {
             EXPECT_EQ(m.mFillerTexture->GetPath(), "./data/Textures/red.png");
             EXPECT_EQ(m.mMaskTransform.mPosition, glm::vec3(1, 2, 3));
             // Only x and y come from the two stored numbers; the 9 is the preset z.
             EXPECT_EQ(m.mMaskTransform.mScale, glm::vec3(4, 5, 9));
             EXPECT_FLOAT_EQ(m.mMaskTransform.mAngle, 0.5f);
             EXPECT_TRUE(m.GetFlipX()) << "the Renderable keys too";
         }},
        {"scale of two keeps z", {{"mask_transform", {{"Scale", {2, 3}}}}},
         [](const MaskRenderable& m) { EXPECT_EQ(m.mMaskTransform.mScale, glm::vec3(2, 3, 9)); }},
        {"short arrays keep the old values", {{"mask_transform", {{"Position", {7, 8}}, {"Scale", {6}}}}},
         [](const MaskRenderable& m) {
             // An array with too few numbers is ignored as a whole: {7, 8} does not change x and y
             // of the position, and {6} does not change x of the scale.
             EXPECT_EQ(m.mMaskTransform.mPosition, glm::vec3(-1, -2, -3));
             EXPECT_EQ(m.mMaskTransform.mScale, glm::vec3(7, 7, 9));
         }},
        {"no filler key: the default again", nlohmann::json::object(),
         [](const MaskRenderable& m) {
             // The mask had the red filler before loading, so a missing key resets the filler,
             // unlike a short array, which keeps the old value.
             ASSERT_NE(m.mFillerTexture, nullptr);
             EXPECT_EQ(m.mFillerTexture->GetPath(), "./data/Textures/bakugo.png");
         }},
        {"a filler never loaded is none, saved as empty", {{"CurrentTexTwo", "./data/Textures/missing.png"}},
         [](const MaskRenderable& m) {
             EXPECT_EQ(m.mFillerTexture, nullptr);
             nlohmann::json written;
             m.ToJson(written);
             EXPECT_EQ(written["CurrentTexTwo"], "");
         }},
    };
    for (const Case& c : cases)
    {
        MaskRenderable* mask = Factory::Instance()->Create<MaskRenderable>();
        // The presets differ from the defaults, which makes a kept value distinguishable from one
        // that was reset.
        mask->mFillerTexture = FindResource<Texture>(red);
        mask->mMaskTransform.mPosition = {-1, -2, -3};
        mask->mMaskTransform.mScale = {7, 7, 9};
        mask->FromJson(c.stored);
        c.check(*mask);

        nlohmann::json written;
        mask->ToJson(written);
        // The round trip goes into a fresh mask, so whatever it ends up with came from the written
        // JSON or from the defaults.
        MaskRenderable* copy = Factory::Instance()->Create<MaskRenderable>();
        copy->FromJson(written);
        EXPECT_EQ(copy->mFillerTexture, mask->mFillerTexture) << c.label;
        EXPECT_EQ(copy->mMaskTransform.mPosition, mask->mMaskTransform.mPosition) << c.label;
        // Only x and y are compared because only two numbers are saved. The original's z is 9,
        // while a fresh mask starts at 0.
        EXPECT_EQ(glm::vec2(copy->mMaskTransform.mScale), glm::vec2(mask->mMaskTransform.mScale)) << c.label;
        EXPECT_FLOAT_EQ(copy->mMaskTransform.mAngle, mask->mMaskTransform.mAngle) << c.label;
        EXPECT_EQ(written["mask_transform"]["Scale"].size(), 2u) << c.label;

        // A clone starts from the defaults.
        auto* clone = static_cast<MaskRenderable*>(mask->CloneComponent());
        EXPECT_EQ(clone->mMaskTransform.mPosition, glm::vec3(0.0f)) << c.label;
        EXPECT_EQ(clone->mMaskTransform.mScale, glm::vec3(0.0f)) << c.label;
        EXPECT_FALSE(clone->GetFlipX()) << c.label;
        EXPECT_EQ(clone->mFillerTexture->GetPath(), fallBack) << c.label;
        // Each mask owns its target; a shared framebuffer would be deleted by whichever mask shut
        // down first.
        EXPECT_NE(clone->mFramebuffer, mask->mFramebuffer) << c.label;
        for (MaskRenderable* made : {mask, copy, clone})
        {
            // These masks were never added to an object, so nothing else frees them. Shutdown
            // comes first, while the object still exists, to release its GL target.
            made->Shutdown();
            delete made;
        }
    }
    MaskRenderable bad;
    // A number where an object is expected, then a bool where a path is expected: wrong types are
    // reported by throwing, not skipped like short arrays. The same mask takes both calls, so it
    // stays usable after the first throw.
    EXPECT_ANY_THROW(bad.FromJson({{"mask_transform", 3}}));
    EXPECT_ANY_THROW(bad.FromJson({{"CurrentTexTwo", false}}));
    bad.Shutdown();
}
} // namespace
