/*
 * Renders whole frames through the render manager in a real window and reads pixels back, to check
 * which drawables reach the window, in what order and over what background. A test adds spaces,
 * cameras and sprites with the SpriteScene helpers, draws with Frame(), or with the editor or
 * loading-screen calls, and then samples colours. Pixel counts from the centre of the window,
 * where the default cameras put the world origin, while WindowPixel counts from the bottom-left
 * corner. Changes to the scene have to come before the frame that is sampled.
 */
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Core/GameObject.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Renderable.h"
#include "Graphics/Shader.h"
#include "Space/LoadingScreen.h"
#include "Space/Space.h"
#include "SpriteScene.h"

namespace
{
using Rgba = glm::u8vec4;
// Pure, opaque colours: one sample tells which sprite covered a pixel, and an exact comparison can
// include alpha.
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

class FramePassesTest : public SpriteScene
{
protected:
    void SetUp() override
    {
        // The override replaces the base version, so without this call the scene's own set-up
        // would not run.
        SpriteScene::SetUp();
        mRed = MakeSolidTexture("red", kRed);
        mGreen = MakeSolidTexture("green", kGreen);
        mBlue = MakeSolidTexture("blue", kBlue);
    }
    // The sprite is centred on its position, so the default size at x 100 covers 80 to 120. A
    // larger z is nearer to the camera, within one space only.
    Renderable* Sprite(Space* space, const std::string& texture, glm::vec3 at, glm::vec2 size = {40, 40})
    {
        Renderable* sprite = AddDrawable<Renderable>(space, texture, at, size);
        sprite->SetTexture(texture);
        return sprite;
    }

    // Names returned by MakeSolidTexture; sprites refer to their texture by name.
    std::string mRed, mGreen, mBlue;
};

TEST_F(FramePassesTest, SpacesDrawInOrderAndDisabledOnesAreSkipped)
{
    // Listed first, drawn last: depth is cleared between spaces, so the later space covers.
    Space* top = AddSpace(2);
    // The number given to AddSpace sets the drawing order, not the order of creation, so this
    // space draws before the one above.
    Space* bottom = AddSpace(1);
    Space* off = AddSpace(3);
    Sprite(top, mGreen, {0, 0, 0});
    Sprite(bottom, mRed, {0, 0, 5}); // nearer in its own space, still under
    Sprite(bottom, mRed, {100, 0, 0});
    // One blue sprite lies over the green one and the other on empty background, so a disabled
    // space that still drew would show in two ways.
    Sprite(off, mBlue, {0, 0, 0});
    Sprite(off, mBlue, {-100, 0, 0});
    off->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Near(Pixel(0, 0), kGreen));
    EXPECT_TRUE(Near(Pixel(100, 0), kRed));
    EXPECT_TRUE(Near(Pixel(-100, 0), kBackground)) << "a disabled space draws nothing";
    EXPECT_TRUE(Near(Pixel(0, 100), kBackground));
}

// Spaces that draw nothing between two that do: the later one still covers, however many of them
// there are and whatever they are.
TEST_F(FramePassesTest, DepthIsClearedBetweenDrawingSpacesAcrossSpacesThatDrawNothing)
{
    // Only spaces 1 and 5 draw. If the red sprite's depth at z 5 survived until space 5, the green
    // one at z 0 would fail the depth test and the pixel would stay red.
    Space* first = AddSpace(1);
    Space* disabled = AddSpace(2);
    AddSpace(3, false); // no camera
    Space* hiddenOnly = AddSpace(4);
    Space* last = AddSpace(5);
    Sprite(first, mRed, {0, 0, 5}); // nearer in its own space, still under
    Sprite(disabled, mBlue, {0, 0, 9});
    disabled->SetEnabled(false);
    Sprite(hiddenOnly, mBlue, {0, 0, 9})->SetVisible(false);
    Sprite(last, mGreen, {0, 0, 0});
    // The second frame starts from whatever state the first one left behind, so the clearing must
    // not depend on a fresh start.
    for (int frame = 0; frame < 2; ++frame)
    {
        Frame();
        EXPECT_TRUE(Near(Pixel(0, 0), kGreen)) << "frame " << frame;
    }
}

// The render manager binds a framebuffer only when another one is bound: code that binds or deletes
// framebuffers itself between frames must not send the next frame's drawing elsewhere.
TEST_F(FramePassesTest, FramesReachTheWindowAfterOtherCodeBindsOrRebuildsFramebuffers)
{
    Space* space = AddSpace(0);
    Renderable* sprite = Sprite(space, mRed, {0, 0, 0});
    RenderManager* renderer = RenderManager::Instance();
    struct Case
    {
        const char* label;
        // Lambdas without captures convert to a plain function pointer, which is why the manager
        // is passed in as an argument.
        void (*between)(RenderManager&);
    };
    const Case cases[] = {
        {"another framebuffer left bound",
         [](RenderManager&) {
             // This framebuffer gets no attachments and so is incomplete: a frame drawn into it
             // would leave the window as it was.
             GLuint other = 0;
             glGenFramebuffers(1, &other);
             glBindFramebuffer(GL_FRAMEBUFFER, other);
         }},
        {"the window bound directly", [](RenderManager&) { glBindFramebuffer(GL_FRAMEBUFFER, 0); }},
        {"the targets rebuilt",
         [](RenderManager& r) {
             r.DeleteRenderTargets();
             r.CreateRenderTargets();
         }},
        {"the targets deleted, a framebuffer made in their place, the targets made again",
         [](RenderManager& r) {
             r.DeleteRenderTargets();
             // GL may hand out a freed framebuffer name again, so this one can carry the number of
             // a deleted target. A binding remembered by number alone would then match the wrong
             // object.
             GLuint other = 0;
             glGenFramebuffers(1, &other);
             glBindFramebuffer(GL_FRAMEBUFFER, other);
             r.CreateRenderTargets();
             // Bound again, so the next frame starts with a foreign framebuffer whatever
             // CreateRenderTargets left bound.
             glBindFramebuffer(GL_FRAMEBUFFER, other);
         }},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        // A normal frame first, so each case disturbs a renderer that has just finished drawing.
        Frame();
        c.between(*renderer);
        // Moved, so a frame that missed the window would leave the old picture there.
        x += 60.0f;
        // The step of 60 is more than the sprite's width of 40. In the first case the sprite goes
        // from 0 to 60 and covers 40 to 80, so the old centre at 0 must show background.
        sprite->GetOwner()->GetComponent<TransformComponent>()->SetWorldPosition({x, 0, 0});
        Frame();
        // Starts at a value that is no framebuffer, so a query that wrote nothing could not pass
        // for the window's 0.
        GLint bound = -1;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0) << c.label << ": the window is bound after the frame";
        EXPECT_TRUE(Near(Pixel(static_cast<int>(x), 0), kRed)) << c.label;
        EXPECT_TRUE(Near(Pixel(static_cast<int>(x) - 60, 0), kBackground)) << c.label << ": the old place is cleared";
    }
}

TEST_F(FramePassesTest, TwoCamerasFillTheirOwnViewports)
{
    Space* space = AddSpace(0, false);
    // The viewport is left, bottom, right and top as fractions of the window: {0.5, 0, 1, 1} spans
    // pixels 640 to 1280, with its centre at 960.
    AddCamera(space, {0, 0, 0.5f, 1}, {0, 0});
    AddCamera(space, {0.5f, 0, 1, 1}, {1000, 0});
    Sprite(space, mRed, {0, 0, 0});
    Sprite(space, mGreen, {1000, 0, 0});
    Frame();
    // Each camera's centre is the centre of its half of the window.
    EXPECT_TRUE(Near(WindowPixel(320, 360), kRed));
    EXPECT_TRUE(Near(WindowPixel(960, 360), kGreen));
    // Thirty pixels from the centre is past the sprite's edge even at full scale, where its half
    // width is 20.
    EXPECT_TRUE(Near(WindowPixel(960 - 30, 360), kBackground)) << "each sprite only once, in its own half";
    EXPECT_TRUE(Near(WindowPixel(320 + 30, 360), kBackground));
    EXPECT_TRUE(Near(WindowPixel(640 + 320, 360 + 100), kBackground));
}

TEST_F(FramePassesTest, ABloomSpriteHasAHaloThatAPlainOneLacks)
{
    // Red stays below 255 so that added glow can still raise it; a full channel would clamp and
    // hide the difference.
    const std::string orange = MakeSolidTexture("orange", {200, 100, 50, 255});
    Space* space = AddSpace(0);
    Renderable* glowing = Sprite(space, orange, {-200, 0, 0});
    glowing->EnableBloom();
    Sprite(space, orange, {200, 0, 0});
    Frame();
    EXPECT_EQ(Pixel(200, 0), Rgba(200, 100, 50, 255)) << "a plain sprite keeps its exact colour";
    EXPECT_EQ(Pixel(200 + 24, 0), kBackground) << "and has no halo";
    EXPECT_EQ(Pixel(200, 24), kBackground);
    // The sprite ends 20 from its centre, so a sample at 24 lies 4 beyond the edge, where only
    // blurred light can reach.
    const Rgba halo = Pixel(-200 + 24, 0);
    EXPECT_GT(halo.r, 0) << "light beyond the bloom sprite's edge";
    EXPECT_GT(Pixel(-200, 24).r, 0);
    EXPECT_GT(Pixel(-200, 0).r, 200) << "the glow adds to the sprite itself";
}

TEST_F(FramePassesTest, TranslucentSpritesBlendBackToFrontAndTheLastSpacesShow)
{
    // Alpha 128 is about 0.5. Red drawn first leaves 128, then green halves that to 64 and adds
    // 128 of its own, giving (64, 128, 0). The wrong order would give (128, 64, 0).
    const std::string halfRed = MakeSolidTexture("halfred", {255, 0, 0, 128});
    const std::string halfGreen = MakeSolidTexture("halfgreen", {0, 255, 0, 128});
    struct Case
    {
        const char* label;
        bool laterSpace; // a later space with a camera composites once more
    };
    for (const Case& c : {Case{"composited by a later space", true}, Case{"the last space", false}})
    {
        Space* space = AddSpace(0);
        // Queued nearest first: the pass sorts them.
        Renderable* near = Sprite(space, halfGreen, {0, 0, 10});
        Renderable* far = Sprite(space, halfRed, {0, 0, 5});
        near->SetTranslucent();
        far->SetTranslucent();
        Space* later = c.laterSpace ? AddSpace(1) : nullptr;
        Frame();
        // Green over (red over nothing): 0.5 green + 0.25 red.
        EXPECT_TRUE(Near(Pixel(0, 0), {64, 128, 0, 255}, 3)) << c.label;
        // Anything left in the queue would still be there when the next frame is drawn.
        EXPECT_TRUE(RenderManager::Instance()->mTranslucentQueue.empty()) << c.label;
        // Out of the next case's way.
        near->SetVisible(false);
        far->SetVisible(false);
        space->SetEnabled(false);
        if (later)
            later->SetEnabled(false);
    }
}

TEST_F(FramePassesTest, NoTrailsUnderAHalfWindowLastCamera)
{
    Space* world = AddSpace(0);
    // The last camera covers only pixels 640 to 1280, while the moving sprite stays in the left
    // half, at window x 340 and then 440.
    Space* corner = AddSpace(1, true, {0.5f, 0, 1, 1}, {0, 0});
    Renderable* moving = Sprite(world, mRed, {-300, 0, 0});
    Sprite(corner, mGreen, {0, 0, 0});
    Frame();
    // The later check for background at this place means something only if the sprite was really
    // seen here first.
    ASSERT_TRUE(Near(Pixel(-300, 0), kRed));
    moving->GetOwner()->GetComponent<TransformComponent>()->SetWorldPosition({-200, 0, 0});
    Frame();
    // A second frame after the move also catches an old picture that would come back one frame
    // late.
    Frame();
    EXPECT_TRUE(Near(Pixel(-300, 0), kBackground)) << "the old place is cleared";
    EXPECT_TRUE(Near(Pixel(-200, 0), kRed));
    EXPECT_TRUE(Near(WindowPixel(960, 360), kGreen));
}

TEST_F(FramePassesTest, DebugLinesOfEverySpaceReachTheWindow)
{
    Space* first = AddSpace(0);
    Space* last = AddSpace(1);
    // The half units put the line through pixel centres: y 50.5 is the middle of row 50, and -49.5
    // below is the middle of row -50.
    first->DrawDebugLine2D({-100.5f, 50.5f}, {100.5f, 50.5f}, {1, 0, 0, 1});
    last->DrawDebugLine2D({-100.5f, -49.5f}, {100.5f, -49.5f}, {0, 1, 0, 1});
    Frame();
    EXPECT_EQ(Pixel(0, 50), kRed) << "through the later space's composite";
    EXPECT_EQ(Pixel(0, -50), kGreen) << "through the composite after the last camera";
    // Drawn lines are used up by the frame; vertices left over would be drawn again in the next
    // one.
    EXPECT_EQ(first->GetLineVertexCount(), 0);
    EXPECT_EQ(last->GetLineVertexCount(), 0);
}

TEST_F(FramePassesTest, DrawablesWithoutAUsableProgramAreSkipped)
{
    Space* space = AddSpace(0);
    Sprite(space, mRed, {-100, 0, 0})->SetShader(nullptr);
    Shader broken("broken", "./data/shaders/none.vtx", "./data/shaders/none.frag");
    // Files that do not exist leave program 0, a different case from the null shader above, since
    // here there is an object to ask.
    ASSERT_EQ(broken.GetProgram(), 0u);
    Sprite(space, mRed, {100, 0, 0})->SetShader(&broken);
    // Translucent sprites go through a queue and pass of their own, so that path needs its own
    // sprite without a shader.
    Renderable* translucent = Sprite(space, mRed, {0, 0, 0});
    translucent->SetTranslucent();
    translucent->SetShader(nullptr);
    // Added after the unusable ones, so a pass that stopped at the first of them would lose this
    // sprite too.
    Sprite(space, mGreen, {0, 100, 0});
    Frame();
    EXPECT_TRUE(Near(Pixel(-100, 0), kBackground));
    EXPECT_TRUE(Near(Pixel(100, 0), kBackground));
    EXPECT_TRUE(Near(Pixel(0, 0), kBackground));
    EXPECT_TRUE(Near(Pixel(0, 100), kGreen)) << "the others still draw";
}

TEST_F(FramePassesTest, TheEditorFrameDrawsThroughTheEditorCamera)
{
    Settings::Instance()->mInEditor = true;
    // No camera of its own: the editor camera (1280 x 720 at (0, 0, 20)) sees it.
    Space* space = AddSpace(0, false);
    Sprite(space, mRed, {100, 0, 0});
    Renderable* translucent = Sprite(space, mGreen, {-100, 0, 0});
    // The texture is opaque, so blending leaves plain green and the check depends only on the pass
    // reaching the window.
    translucent->SetTranslucent();
    space->DrawDebugLine2D({-100.5f, 100.5f}, {100.5f, 100.5f}, {0, 0, 1, 1});
    // Update comes before the drawing call; the editor tests make both calls themselves instead of
    // using Frame().
    RenderManager::Instance()->Update();
    RenderManager::Instance()->RenderEditor();
    EXPECT_TRUE(Near(Pixel(100, 0), kRed));
    EXPECT_TRUE(Near(Pixel(-100, 0), kGreen)) << "the last translucent pass reaches the window";
    EXPECT_EQ(Pixel(0, 100), kBlue);
    EXPECT_TRUE(Near(Pixel(0, -100), kBackground));
}

TEST_F(FramePassesTest, TheEditorPreviewShowsTheLevelsCamerasInTheCorner)
{
    Settings::Instance()->mInEditor = true;
    Settings::Instance()->mEditorViewport = true;
    // The level's camera looks at (2000, 0); the editor camera at the origin.
    Space* space = AddSpace(0, true, {0, 0, 1, 1}, {2000, 0});
    // The corner shrinks the view to a fifth, so 400 units become 80 pixels: the sprite spans 88
    // to 168 across and 32 to 112 up. The sample at height 132 is above it but still inside the
    // 144-pixel corner.
    Sprite(space, mRed, {2000, 0, 0}, {400, 400});
    Sprite(space, mGreen, {0, 0, 0}, {400, 400});
    RenderManager::Instance()->Update();
    RenderManager::Instance()->RenderEditor();
    // The corner is the bottom-left fifth (256 x 144); the camera's view is squeezed into it.
    EXPECT_TRUE(Near(WindowPixel(128, 72), kRed)) << "the level's camera, in the corner";
    EXPECT_TRUE(Near(WindowPixel(128, 72 + 60), kBackground));
    EXPECT_TRUE(Near(Pixel(0, 0), kGreen)) << "the editor's own view outside it";
}

TEST_F(FramePassesTest, TheLoadingFrameShowsItsCharacter)
{
    Space* space = AddSpace(0, false);
    Renderable* character = Sprite(space, mGreen, {500, -300, 0}, {60, 60});
    // A level's last camera left a corner viewport behind.
    SetViewport(0.5f, 0.5f, 0.6f, 0.6f);
    // The space has no camera; the projection passed here decides where the character lands.
    DrawLoadingFrame(character, LoadingProjection(kWidth, kHeight));
    EXPECT_TRUE(Near(Pixel(500, -300), kGreen));
    EXPECT_TRUE(Near(Pixel(500 - 40, -300), kBackground));
    EXPECT_TRUE(Near(Pixel(0, 0), kBackground));
    // Without a character the frame is still cleared, which removes the one drawn before.
    DrawLoadingFrame(nullptr, LoadingProjection(kWidth, kHeight));
    EXPECT_TRUE(Near(Pixel(500, -300), kBackground)) << "each frame starts cleared";
}
} // namespace
