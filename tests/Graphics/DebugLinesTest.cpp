/*
 * These tests check debug lines from the draw call to the pixel. Draw calls add pairs of vertices
 * to a batch held by a space; rendering a frame draws each enabled space's batch through its
 * camera and then empties it. Some cases read pixels back from a real GL context, while others
 * skip rendering and inspect the vertices directly. The fixture starts the renderer before any
 * space is made and shuts the spaces down before the renderer.
 */
#include <cmath>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Editor/Menus.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/Mesh.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Shader.h"
#include "Platform/FileSystem.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/GLTestContext.h"
#include "Support/TempDataDir.h"

namespace
{
// The frame is drawn at the window's size, which is its stored 1280 x 720 while no window is
// made: the context is that size, and the pixel helpers keep the cases' 256-pixel coordinates
// around the centre.
constexpr int kWidth = 1280, kHeight = 720, kSize = 256;
// The offsets are 512 and 232, so pixel (128, 128) of a case is window pixel (640, 360), where the
// world origin falls.
constexpr int kOffsetX = kWidth / 2 - kSize / 2, kOffsetY = kHeight / 2 - kSize / 2;
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};

// A real GL context, the line shader from the game's data folder and an initialised render manager.
class DebugLinesTest : public ::testing::Test
{
protected:
    // The order matters: the context must work before any GL call, the shader files must be in
    // place before Initialize loads them, and types must be registered before the factory creates
    // spaces.
    void SetUp() override
    {
        ASSERT_TRUE(mGL.Ok());
        mData.CopyGameFolder("data/shaders");
        Factory::Instance()->RegisterAll();
        ASSERT_TRUE(RenderManager::Instance()->Initialize());
        ASSERT_NE(RenderManager::Instance()->GetShader("line.shader"), nullptr);
        glViewport(0, 0, kWidth, kHeight);
    }
    // Spaces go first, while the renderer and the GL context are still there for them to shut down
    // with. The scene's list holds the same pointers and is cleared so that no deleted space stays
    // in it.
    void TearDown() override
    {
        for (Space* space : mSpaces)
        {
            space->Shutdown();
            delete space;
        }
        Scene::Instance()->mSpaces.clear();
        RenderManager::Instance()->Shutdown();
    }

    // A space in the scene with one camera looking at the origin, one world unit per pixel.
    Space* MakeSpace(int order, bool withCamera = true)
    {
        // The fixture's list is the one used to delete the space; the scene's entry is what gets
        // it drawn.
        Space* space = Factory::Instance()->Create<Space>();
        space->Order = order;
        mSpaces.push_back(space);
        Scene::Instance()->mSpaces.push_back(space);
        if (withCamera)
        {
            GameObject* object = space->CreateObject("Camera");
            auto* transform = Factory::Instance()->Create<TransformComponent>();
            object->AddComponent(transform);
            transform->SetWorldPosition({0.0f, 0.0f, 20.0f});
            auto* camera = Factory::Instance()->Create<CameraComponent>();
            // A view as large as the window makes one world unit one pixel. The camera stands at z
            // 20, so lines near z 0 lie in front of it.
            camera->GetCamera().SetSize({kWidth, kHeight});
            object->AddComponent(camera);
        }
        return space;
    }

    // As the engine's frame: the cameras are updated, then the frame is drawn.
    static void RenderFrame()
    {
        // Without this step, a camera moved since the last frame would still draw with its earlier
        // matrices.
        RenderManager::Instance()->Update();
        RenderManager::Instance()->RenderGame();
    }

    glm::u8vec4 Pixel(int x, int y) const
    {
        auto px = mGL.ReadPixels(x + kOffsetX, y + kOffsetY, 1, 1);
        return {px[0], px[1], px[2], px[3]};
    }

    GLTestContext mGL{kWidth, kHeight};
    TempDataDir mData;
    std::vector<Space*> mSpaces;
};

TEST_F(DebugLinesTest, EachSpaceDrawsOnlyItsOwnLinesThroughItsCamera)
{
    Space* first = MakeSpace(0);
    Space* second = MakeSpace(1);
    // Half-unit offsets put the lines on pixel centres: world (x, y) is pixel (128 + x, 128 + y).
    first->DrawDebugLine2D({-100.5f, 50.5f}, {100.5f, 50.5f}, kRed);
    // World y -49.5 is 78.5 in pixel coordinates, the centre of row 78. The vertical line below
    // covers rows 27 to 67 of column 128, which is why row 40 is sampled for it and row 128 has to
    // stay black.
    second->DrawDebugLine2D({-100.5f, -49.5f}, {100.5f, -49.5f}, kGreen);
    second->DrawDebugLine2D({0.5f, -100.5f}, {0.5f, -60.5f}, kGreen);

    RenderFrame();
    EXPECT_EQ(Pixel(128, 178), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(60, 178), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(128, 78), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(Pixel(128, 40), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(Pixel(128, 128), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(Pixel(128, 200), glm::u8vec4(0, 0, 0, 255));

    // Drawn once: the next frame starts empty.
    EXPECT_EQ(first->GetLineVertexCount(), 0);
    // The emptied batches are confirmed by a second frame, which must be black where the lines had
    // been.
    EXPECT_EQ(second->GetLineVertexCount(), 0);
    RenderFrame();
    EXPECT_EQ(Pixel(128, 178), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(Pixel(128, 78), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(DebugLinesTest, DisabledSpacesAndSpacesWithoutCamerasDrawNothingAndStillEmpty)
{
    Space* hidden = MakeSpace(0);
    Space* blind = MakeSpace(1, false);
    hidden->SetEnabled(false);
    hidden->DrawDebugLine2D({-100.5f, 50.5f}, {100.5f, 50.5f}, kRed);
    blind->DrawDebugLine2D({-100.5f, -49.5f}, {100.5f, -49.5f}, kGreen);
    RenderFrame();
    EXPECT_EQ(Pixel(128, 178), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(Pixel(128, 78), glm::u8vec4(0, 0, 0, 255));
    // Batches are emptied even when nothing was drawn from them. If they were not, a hidden space
    // would go on collecting lines until its batch was full and show stale ones once enabled.
    EXPECT_EQ(hidden->GetLineVertexCount(), 0);
    EXPECT_EQ(blind->GetLineVertexCount(), 0);
}

TEST_F(DebugLinesTest, CameraMovesTheView)
{
    Space* space = MakeSpace(0);
    // With the camera at x 100, the line at x 100.5 lands in column 128. Column 228 is where it
    // would appear if the move were ignored.
    space->FindObjectByName("Camera")->GetComponent<TransformComponent>()->SetWorldPosition({100, 0, 20});
    space->DrawDebugLine2D({100.5f, -100.5f}, {100.5f, 100.5f}, kRed);
    RenderFrame();
    EXPECT_EQ(Pixel(128, 128), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(228, 128), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(DebugLinesTest, LinesOfASpaceMadeDuringALoadAreDroppedUntilItsBatchIsReady)
{
    // While GL work is not allowed, a new space gets no batch and is queued in
    // mSpacesAwaitingLineMesh instead. The flag goes back on before the first assertion, so a
    // failure cannot leave it off for later tests.
    Menus::Instance()->mGLWorkAllowed = false;
    Space* loaded = MakeSpace(0);
    Space* forgotten = MakeSpace(1, false);
    Menus::Instance()->mGLWorkAllowed = true;
    EXPECT_FALSE(loaded->HasLineBatch());
    auto& awaiting = Scene::Instance()->mSpacesAwaitingLineMesh;
    ASSERT_EQ(awaiting.size(), 2u);
    EXPECT_EQ(awaiting.front(), loaded);
    awaiting.pop_back(); // a space the scene never prepares: its first draw does

    loaded->DrawDebugLine2D({-100.5f, 50.5f}, {100.5f, 50.5f}, kRed);
    loaded->DrawDebugCircle(glm::vec2(0, 0), 30.0f, kRed);
    // Lines drawn before the batch exists are discarded, not stored for later, so the same line
    // has to be drawn again after PrepareLineBatch.
    EXPECT_EQ(loaded->GetLineVertexCount(), 0);

    for (Space* space : awaiting) // as the scene does after the load
        space->PrepareLineBatch();
    awaiting.clear();
    loaded->DrawDebugLine2D({-100.5f, 50.5f}, {100.5f, 50.5f}, kRed);
    RenderFrame();
    EXPECT_EQ(Pixel(128, 178), glm::u8vec4(255, 0, 0, 255));

    forgotten->DrawDebugLine({0, 0, 0}, {1, 1, 0}, kRed);
    EXPECT_EQ(forgotten->GetLineVertexCount(), 0);
    // DrawDebugLines prepares a missing batch itself. The line requested before it is lost, and
    // the one after it is kept as two vertices.
    forgotten->DrawDebugLines(glm::mat4(1.0f));
    forgotten->DrawDebugLine({0, 0, 0}, {1, 1, 0}, kRed);
    EXPECT_EQ(forgotten->GetLineVertexCount(), 2);
}

TEST_F(DebugLinesTest, BatchTakesAtMost23999Lines)
{
    // The limit of 23999 lines is 47998 vertices, and shapes are cut off line by line. A circle
    // has 20 segments, so after 23990 lines its first 9 fit and the other 11 are dropped.
    struct Case
    {
        const char* label;
        int filledLines;
        void (*draw)(Space&);
        int expectedVertices;
    };
    const std::vector<Case> cases = {
        {"one more line fits", 23998, [](Space& s) { s.DrawDebugLine({0, 0, 0}, {1, 1, 0}, kRed); }, 47998},
        {"line 24000 is dropped", 23999, [](Space& s) { s.DrawDebugLine({0, 0, 0}, {1, 1, 0}, kRed); }, 47998},
        {"a circle keeps the segments that fit", 23990,
         [](Space& s) { s.DrawDebugCircle(glm::vec3(0, 0, 0), 10.0f, kRed); }, 47998},
        {"a box begun with one line of room draws one", 23998,
         [](Space& s) { s.DrawDebugBox(glm::vec3(0, 0, 0), 10, 10, kRed); }, 47998},
        {"a full batch draws no box", 23999, [](Space& s) { s.DrawDebugBox(glm::vec3(0, 0, 0), 10, 10, kRed, 1.0f); },
         47998},
    };
    for (const Case& c : cases)
    {
        // Each case needs a space of its own, because without a rendered frame nothing empties the
        // batch between cases.
        Space* space = MakeSpace(0, false);
        for (int i = 0; i < c.filledLines; ++i)
            space->DrawDebugLine({0, 0, 0}, {1, 0, 0}, kGreen);
        c.draw(*space);
        EXPECT_EQ(space->GetLineVertexCount(), c.expectedVertices) << c.label;
    }
}

TEST_F(DebugLinesTest, ShapesAreMadeOfTheExpectedLines)
{
    Space* space = MakeSpace(0, false);
    // This refers to the batch itself, not to a copy, so it shows the new vertices after each
    // clear and redraw. The counts are asserted before indexing.
    const auto& v = space->GetLineVertices();
    auto near = [](const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-3f))); };

    space->DrawDebugCircle(glm::vec3(10, 20, 1), 5.0f, kRed);
    // Two vertices per segment make 40, and the last vertex meets the first, so the ring is
    // closed.
    ASSERT_EQ(space->GetLineVertexCount(), 40); // 20 segments
    EXPECT_TRUE(near(v[0].mPosition, {15, 20, 20}));
    EXPECT_TRUE(near(v[39].mPosition, {15, 20, 20}));
    EXPECT_EQ(v[0].mColor, kRed);
    space->ClearDebugLines();

    // Without an angle the sizes are halved as whole numbers: 5 / 2 = 2 and 7 / 2 = 3, so the
    // corners lie at x of -2 and 2 and y of -3 and 3.
    space->DrawDebugBox(glm::vec3(0, 0, 3), 5, 7, kRed);
    ASSERT_EQ(space->GetLineVertexCount(), 8);
    EXPECT_TRUE(near(v[0].mPosition, {-2, 3, 3}));
    EXPECT_TRUE(near(v[1].mPosition, {2, 3, 3})); // width 5 is 4 wide
    EXPECT_TRUE(near(v[2].mPosition, {-2, -3, 3}));
    space->ClearDebugLines();

    // With an angle the height is halved exactly to 3.5 while the width still gives 2. The corner
    // (2, 3.5) turned a quarter is (-3.5, 2).
    space->DrawDebugBox(glm::vec3(0, 0, 0), 5, 7, kRed, 1.5707964f);
    ASSERT_EQ(space->GetLineVertexCount(), 8);
    EXPECT_TRUE(near(v[0].mPosition, {-3.5f, 2, 0})); // (2, 3.5) turned a quarter: height stays exact
    EXPECT_TRUE(near(v[7].mPosition, {-3.5f, 2, 0})); // closed back to the first corner
    space->ClearDebugLines();

    // A length of 5 also reaches 2 to each side, so the vertical line runs from y -1 to 3. The
    // horizontal one goes from right to left, and the overload without a length reaches 25 to each
    // side.
    space->DrawDebugVerticalLine(glm::vec3(1, 1, 2), 5, kRed);
    space->DrawDebugHorizontalLine(glm::vec3(1, 1, 2), 5, kRed);
    space->DrawDebugHorizontalLine(glm::vec2(0, 0), kRed);
    ASSERT_EQ(space->GetLineVertexCount(), 6);
    EXPECT_TRUE(near(v[0].mPosition, {1, -1, 2}));
    EXPECT_TRUE(near(v[1].mPosition, {1, 3, 2}));
    EXPECT_TRUE(near(v[2].mPosition, {3, 1, 2}));
    EXPECT_TRUE(near(v[3].mPosition, {-1, 1, 2}));
    EXPECT_TRUE(near(v[4].mPosition, {25, 0, 0}));
    EXPECT_TRUE(near(v[5].mPosition, {-25, 0, 0}));
}

TEST_F(DebugLinesTest, GridOutlineAndLookupCrossesAreDrawn)
{
    Settings* settings = Settings::Instance();
    Space* first = MakeSpace(0, false);
    Space* other = MakeSpace(1, false);
    other->DrawGrid();
    // One outline is 4 lines or 8 vertices, so two of them make 16.
    EXPECT_EQ(other->GetLineVertexCount(), 16); // the lone root, outlined by both row walks
    EXPECT_EQ(first->GetLineVertexCount(), 0);

    GameObject* above = other->CreateObject("Above");
    above->mGridY = 900;
    other->InsertIntoGrid(above);
    EXPECT_EQ(first->GetLineVertexCount(), 0);
    // The flag is on for this one insertion, so the crosses counted below come from it alone. It
    // is a shared setting and is turned off again before the checks.
    settings->mDrawActivePartitions = true;
    GameObject* object = other->CreateObject("O");
    object->mGridX = 2000;
    object->mGridY = 900;
    other->InsertIntoGrid(object); // the new cells' neighbour lookups cross cells in the first space
    settings->mDrawActivePartitions = false;
    EXPECT_GT(first->GetLineVertexCount(), 0);
    // A cross is two lines, which makes four vertices.
    EXPECT_EQ(first->GetLineVertexCount() % 4, 0);
}

// No shader folder is copied here, so Initialize has to succeed without one. The shader is then
// present with program 0, and the line mesh exists as usual.
TEST(RenderManagerTest, MissingShaderIsLeftOutAndNothingDraws)
{
    GLTestContext gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    TempDataDir data;
    Factory::Instance()->RegisterAll();
    ASSERT_TRUE(RenderManager::Instance()->Initialize());
    // Registered all the same, without a program.
    ASSERT_NE(RenderManager::Instance()->GetShader("line.shader"), nullptr);
    EXPECT_EQ(RenderManager::Instance()->GetShader("line.shader")->GetProgram(), 0u);
    ASSERT_NE(RenderManager::Instance()->GetMesh("line.mesh"), nullptr);
    Space* space = Factory::Instance()->Create<Space>();
    space->DrawDebugLine({0, 0, 0}, {1, 1, 0}, kRed);
    // Drawing a batch that holds a line must get through without a shader program.
    space->DrawDebugLines(glm::mat4(1.0f));
    // This space is in neither the scene nor a fixture's list, so the test shuts it down and
    // deletes it, ahead of the renderer.
    space->Shutdown();
    delete space;
    RenderManager::Instance()->Shutdown();
    EXPECT_EQ(RenderManager::Instance()->GetMesh("line.mesh"), nullptr);
}
} // namespace
