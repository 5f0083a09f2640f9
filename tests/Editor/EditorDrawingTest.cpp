/*
 * Checks the lines that the editor's grid and collider outlines put into each space's batch and,
 * through a real GL context, the pixels they light. Tests make spaces, set the global Settings,
 * call DrawVisualGrid, DrawColliders or the whole Update, then read the batch by vertex count and
 * position. Draw renders one space's batch onto black and Lit samples the result, so Draw must
 * come before Lit. Settings, Scene and Editor outlive a test, so the fixture saves the settings it
 * changes and puts them back in TearDown.
 */
#include <string>
#include <vector>

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Editor/Editor.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Graphics/Mesh.h"
#include "Graphics/RenderManager.h"
#include "Physics/Collider.h"
#include "Physics/LineScene.h"
#include "Platform/FileSystem.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/GLTestContext.h"
#include "Support/TempDataDir.h"

namespace
{
constexpr int kSize = 256;
using Rgba = glm::u8vec4;
const Rgba kWhite{255, 255, 255, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};

// A real GL context with the game's line shader; the scene's spaces are made here and drawn
// through a view of one world unit per pixel around the origin, from depth 20 as the editor does.
class EditorDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mGL.Ok());
        ASSERT_TRUE(StartLineDrawing(mData, kSize, kSize));
        const Settings* settings = Settings::Instance();
        // Filled by position, so this order must match the members of mSaved.
        mSaved = {settings->mInEditor, settings->mSpacePartitioning, settings->mVisualGrid, settings->mGridSize};
    }
    // Runs while mGL, a member of the fixture, still exists, so the renderer shuts down before its
    // GL context is destroyed.
    void TearDown() override
    {
        Scene::Instance()->Clear();
        RenderManager::Instance()->Shutdown();
        Settings* settings = Settings::Instance();
        settings->mInEditor = mSaved.inEditor;
        settings->mSpacePartitioning = mSaved.partitioning;
        settings->mVisualGrid = mSaved.visualGrid;
        settings->mGridSize = mSaved.gridSize;
        Editor::Instance()->mShowColliders = false;
    }

    static Space* MakeSpace(const std::string& spaceName, int order)
    {
        Space* space = Scene::Instance()->GetOrCreateSpace(spaceName);
        space->Order = order;
        return space;
    }
    // An object with a collider box of that centre and size.
    static Collider* AddCollider(Space* space, glm::vec2 centre, glm::vec2 size, bool enabled)
    {
        GameObject* object = space->CreateObject("Box");
        object->AddComponent(Factory::Instance()->Create<TransformComponent>());
        auto* collider = Factory::Instance()->Create<Collider>();
        object->AddComponent(collider);
        // The box is the collider's own mTransform; the object's TransformComponent stays as it
        // was created.
        collider->mTransform.SetWorldPosition({centre, 0.0f});
        collider->mTransform.SetWorldScale(size);
        object->SetEnabled(enabled);
        return collider;
    }
    static void Draw(Space* space)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // 128 units each way over 256 pixels gives one unit per pixel. The shift by -20 puts the
        // grid's z of -480 at distance 500 and an outline's 19 at distance 1, both between the
        // planes 0.01 and 1000.
        const float half = kSize * 0.5f;
        space->DrawDebugLines(glm::ortho(-half, half, -half, half, 0.01f, 1000.0f) *
                              glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -20.0f)));
    }
    // A line through world (x, y), whole units, lights pixel 127 or 128 + x (and y): true when
    // one of those four pixels has the colour.
    bool Lit(int x, int y, Rgba colour) const
    {
        // Coordinate 0 is window position 128.0, the border of two pixels, so rasterizing may pick
        // either one; the block accepts both.
        auto px = mGL.ReadPixels(kSize / 2 - 1 + x, kSize / 2 - 1 + y, 2, 2);
        for (int i = 0; i < 4; ++i)
            if (Rgba(px[i * 4], px[i * 4 + 1], px[i * 4 + 2], px[i * 4 + 3]) == colour)
                return true;
        return false;
    }

    GLTestContext mGL{kSize, kSize};
    TempDataDir mData;
    struct
    {
        bool inEditor, partitioning, visualGrid;
        int32_t gridSize;
    } mSaved{};
};

TEST_F(EditorDrawingTest, GridLinesAreDrawnGridSizeApartBehindEverything)
{
    Settings::Instance()->mGridSize = 100;
    Space* target = MakeSpace("Main", 0);
    Space* menu = MakeSpace("Menu", 500);
    Editor::Instance()->DrawVisualGrid();
    EXPECT_EQ(target->GetLineVertexCount(), 4000) << "1000 vertical and 1000 horizontal lines";
    EXPECT_EQ(menu->GetLineVertexCount(), 0) << "Order 500 is not below 500";
    Draw(target);
    // 37 and -63 lie on no grid line, so a hit can only come from the line being tested.
    for (int at : {-100, 0, 100})
    {
        EXPECT_TRUE(Lit(at, 37, kWhite)) << "vertical line at x " << at;
        EXPECT_TRUE(Lit(-63, at, kWhite)) << "horizontal line at y " << at;
    }
    for (int x : {-63, -50, 37, 50})
        EXPECT_FALSE(Lit(x, 37, kWhite)) << "between the lines at x " << x;
}

TEST_F(EditorDrawingTest, GridGoesToTheLastSpaceBelowOrder500AndStopsWhenTheBatchIsFull)
{
    struct Case
    {
        const char* what;
        int32_t gridSize;
        std::vector<int> orders;
        int target;       // index of the space that takes the grid, -1 for none
        int32_t vertices; // in the target
        int filled = 0;   // lines the target held before
    };
    // In the first case 499 at index 3 wins over 10 and -5 because it was made last; in the
    // second, index 1 wins with the lower order. filled counts lines, while vertices counts two
    // for each line.
    const std::vector<Case> cases = {
        {"the last one in creation order below 500", 100, {10, 700, -5, 499}, 3, 4000},
        {"order decides nothing else", 100, {400, 0}, 1, 4000},
        {"no space below 500: no grid", 100, {500, 900}, -1, 0},
        {"no space at all", 100, {}, -1, 0},
        {"size 0 draws nothing", 0, {0}, -1, 0},
        {"a negative size draws nothing", -10, {0}, -1, 0},
        {"size 10: 1000 lines each way, 10 apart", 10, {0}, 0, 4000},
        {"size 1: still 1000 each way", 1, {0}, 0, 4000},
        {"a nearly full batch keeps what fits", 100, {0}, 0, Space::kLineBatchSize - 2, 23000},
        {"a size beyond 32-bit bounds still starts at -500 sizes", 5000000, {0}, 0, 4000},
    };
    for (const Case& c : cases)
    {
        Scene::Instance()->Clear();
        Settings::Instance()->mGridSize = c.gridSize;
        std::vector<Space*> spaces;
        for (size_t i = 0; i < c.orders.size(); ++i)
            spaces.push_back(MakeSpace("S" + std::to_string(i), c.orders[i]));
        // A case with filled lines must name a target, as the index -1 would be out of range.
        for (int i = 0; i < c.filled; ++i)
            spaces[c.target]->DrawDebugLine({0, 0, 0}, {1, 0, 0}, glm::vec4(1.0f));
        Editor::Instance()->DrawVisualGrid();
        for (size_t i = 0; i < spaces.size(); ++i)
            EXPECT_EQ(spaces[i]->GetLineVertexCount(), static_cast<int>(i) == c.target ? c.vertices : 0)
                << c.what << ", space " << i;
        // With filler lines in the batch, vertex 0 would belong to a filler and not to the grid.
        if (c.target >= 0 && c.filled == 0)
        {
            const std::vector<MeshVertex>& lines = spaces[c.target]->GetLineVertices();
            EXPECT_FLOAT_EQ(lines[0].mPosition.x, -500.0f * static_cast<float>(c.gridSize)) << c.what;
            // Each step adds a vertical and a horizontal line, four vertices, so index 3996 opens
            // step 999 with x at -500 + 999 = 499 sizes. For the size 5000000 the first x is
            // -2500000000, below the 32-bit minimum.
            EXPECT_FLOAT_EQ(lines[3996].mPosition.x, 499.0f * static_cast<float>(c.gridSize)) << c.what;
            EXPECT_FLOAT_EQ(lines[0].mPosition.z, -480.0f) << c.what;
        }
    }
}

TEST_F(EditorDrawingTest, CollidersAreOutlinedRedAndBlueWhenTheirObjectIsDisabled)
{
    Settings::Instance()->mInEditor = true;
    Settings::Instance()->mSpacePartitioning = true; // ignored in the editor: every collider
    Space* main = MakeSpace("Main", 0);
    Space* second = MakeSpace("Second", 1);
    // Centre -40 and size 40 give x from -60 to -20 and y from -20 to 20; the second box spans x
    // from 20 to 60. Four edges of two vertices make the 8.
    AddCollider(main, {-40, 0}, {40, 40}, true);
    AddCollider(second, {40, 0}, {40, 40}, false);
    Editor::Instance()->DrawColliders();
    EXPECT_EQ(main->GetLineVertexCount(), 8);
    EXPECT_EQ(second->GetLineVertexCount(), 8) << "each into its own space";
    EXPECT_FLOAT_EQ(main->GetLineVertices()[0].mPosition.z, 19.0f);

    Draw(main);
    EXPECT_TRUE(Lit(-60, 5, kRed)) << "left edge of the enabled box";
    EXPECT_TRUE(Lit(-40, 20, kRed)) << "top edge";
    EXPECT_FALSE(Lit(-40, 0, kRed)) << "inside";
    EXPECT_FALSE(Lit(60, 5, kBlue)) << "the other space's box is not in this batch";
    Draw(second);
    EXPECT_TRUE(Lit(60, 5, kBlue)) << "right edge of the disabled box";
    EXPECT_TRUE(Lit(40, -20, kBlue)) << "bottom edge";
    EXPECT_FALSE(Lit(40, 0, kBlue)) << "inside";
}

TEST_F(EditorDrawingTest, InPartitionedPlayOnlyTheActiveCollidersGoToTheFirstSpace)
{
    Settings::Instance()->mInEditor = false;
    Settings::Instance()->mSpacePartitioning = true;
    Space* main = MakeSpace("Main", 0);
    Space* second = MakeSpace("Second", 1);
    Collider* near = AddCollider(second, {10, 10}, {20.9f, 30.9f}, true);
    AddCollider(second, {400, 400}, {20, 20}, true);
    // Entered by hand, as no frame runs here to fill it. The box at 400 is left out and must not
    // be drawn, although its object is enabled.
    second->GetActiveObjects()[near->GetOwner()->GetUID()] = near->GetOwner();
    Editor::Instance()->DrawColliders();
    EXPECT_EQ(second->GetLineVertexCount(), 0);
    ASSERT_EQ(main->GetLineVertexCount(), 8) << "one box";
    EXPECT_FLOAT_EQ(main->GetLineVertices()[0].mPosition.z, 19.6f);
    // The centre is at 10, so the top lies at 10 + 15 = 25; with the full 30.9 it would be 25.45.
    EXPECT_FLOAT_EQ(main->GetLineVertices()[0].mPosition.y, 25.0f) << "the height cut to 30";
    // The entry points to an object that goes away when TearDown clears the scene, so it is
    // dropped first.
    second->GetActiveObjects().clear();
}

TEST_F(EditorDrawingTest, TheEditorFrameDrawsGridOnlyInEditorModeAndOutlinesInAnyMode)
{
    struct Case
    {
        bool inEditor, visualGrid, showColliders;
        int32_t vertices;
    };
    // 4000 vertices are the grid and 8 one outlined box, so both together give 4008.
    const std::vector<Case> cases = {
        {true, true, false, 4000}, {false, true, false, 0}, {true, false, true, 8}, {false, false, true, 8},
        {true, true, true, 4008},
    };
    for (const Case& c : cases)
    {
        Scene::Instance()->Clear();
        Space* main = MakeSpace("Main", 0);
        AddCollider(main, {0, 0}, {10, 10}, true);
        Settings* settings = Settings::Instance();
        settings->mInEditor = c.inEditor;
        // With partitioning on, the play-mode cases would outline only active objects, and none
        // are entered here, so the expected 8 vertices would be missing.
        settings->mSpacePartitioning = false;
        settings->mVisualGrid = c.visualGrid;
        settings->mGridSize = 100;
        Editor::Instance()->mShowColliders = c.showColliders;
        Editor::Instance()->Update();
        EXPECT_EQ(main->GetLineVertexCount(), c.vertices)
            << c.inEditor << c.visualGrid << c.showColliders;
    }
}
} // namespace
