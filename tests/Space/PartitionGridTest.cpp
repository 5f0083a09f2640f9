#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Space/PartitionCell.h"
#include "Space/SpaceTestSupport.h"

namespace
{
using Rect = std::pair<glm::ivec2, glm::ivec2>; // min, max

Rect RectOf(const PartitionCell* cell)
{
    return {cell->mMin, cell->mMax};
}

std::set<std::pair<int, int>> CellsOf(const GameObject* object)
{
    std::set<std::pair<int, int>> cells;
    for (const PartitionCell* cell : object->mPartitionCells)
        cells.insert({cell->mMin.x, cell->mMin.y});
    return cells;
}

// Every cell of the grid: the root's row and the columns from it.
size_t CountCells(const PartitionCell* root)
{
    size_t count = 0;
    auto column = [&](const PartitionCell* cell) {
        for (const PartitionCell* up = cell->mUp; up; up = up->mUp)
            ++count;
        for (const PartitionCell* down = cell->mDown; down; down = down->mDown)
            ++count;
    };
    for (const PartitionCell* cell = root; cell; cell = cell->mLeft)
    {
        ++count;
        column(cell);
    }
    for (const PartitionCell* cell = root->mRight; cell; cell = cell->mRight)
    {
        ++count;
        column(cell);
    }
    return count;
}

// An object placed by hand: grid position and half extents, no transform.
GameObject* Place(Space& space, const std::string& objectName, int x, int y, int halfWidth = 0, int halfHeight = 0)
{
    GameObject* object = space.CreateObject(objectName);
    object->mGridX = x;
    object->mGridY = y;
    object->mHalfWidth = halfWidth;
    object->mHalfHeight = halfHeight;
    return object;
}

GameObject* AddCamera(Space& space, const std::string& objectName, const glm::vec3& position, glm::vec2 view)
{
    GameObject* object = MakeObjectAt(space, objectName, position, {1, 1});
    auto* camera = Factory::Instance()->Create<CameraComponent>();
    camera->GetCamera().SetSize(view);
    object->AddComponent(camera);
    return object;
}

std::set<std::string> ActiveNames(Space& space)
{
    std::set<std::string> names;
    for (const auto& [uid, object] : space.GetActiveObjects())
        names.insert(object->GetName());
    return names;
}

class PartitionGridTest : public ::testing::Test
{
protected:
    SettingsGuard mSettings;
    SpacePtr mSpace = MakeSpace();
};

TEST_F(PartitionGridTest, InsertionFindsTheCellByItsHalfOpenEdges)
{
    struct Case
    {
        int x, y;
        Rect cell;
        size_t cellsAfter;
    };
    const std::vector<Case> cases = {
        {0, 0, {{0, 0}, {1500, 840}}, 1},
        {1499, 839, {{0, 0}, {1500, 840}}, 1},
        {1500, 0, {{1500, 0}, {3000, 840}}, 2},
        {0, 840, {{0, 840}, {1500, 1680}}, 2},
        {-1, 0, {{-1500, 0}, {0, 840}}, 2},
        {-1, -1, {{-1500, -840}, {0, 0}}, 3},
        {4600, -900, {{4500, -1680}, {6000, -840}}, 6},
    };
    for (const Case& c : cases)
    {
        SpacePtr space = MakeSpace();
        GameObject* object = Place(*space, "O", c.x, c.y);
        space->InsertIntoGrid(object);
        ASSERT_EQ(object->mPartitionCells.size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ(RectOf(object->mPartitionCells[0]), c.cell) << c.x << "," << c.y;
        EXPECT_EQ(CountCells(space->GetGridRoot()), c.cellsAfter) << c.x << "," << c.y;
        EXPECT_EQ(PartitionCell::FindCell(space->GetGridRoot(), {c.x, c.y}), object->mPartitionCells[0]);
    }
}

TEST_F(PartitionGridTest, NewCellsLinkToTheirExistingNeighbours)
{
    // Two columns side by side, grown from the root's row: the upper cells find each other.
    Place(*mSpace, "A", 10, 900);
    Place(*mSpace, "B", 1510, 900);
    mSpace->FillGrid(true);
    PartitionCell* root = mSpace->GetGridRoot();
    PartitionCell* aboveRoot = PartitionCell::FindCell(root, {10, 900});
    PartitionCell* aboveRight = PartitionCell::FindCell(root, {1510, 900});
    ASSERT_NE(aboveRoot, nullptr);
    ASSERT_NE(aboveRight, nullptr);
    EXPECT_EQ(aboveRoot->mRight, aboveRight);
    EXPECT_EQ(aboveRight->mLeft, aboveRoot);
    EXPECT_EQ(aboveRight->mDown, root->mRight);
    EXPECT_EQ(root->mRight->mUp, aboveRight);
    EXPECT_EQ(PartitionCell::FindCell(root, {3000, 0}), nullptr);
}

TEST_F(PartitionGridTest, ExtentSpillsIntoExistingNeighbours)
{
    // Cells made first (grow-only) where the case needs them; then the object is recorded.
    struct Case
    {
        const char* label;
        int x, y, halfWidth, halfHeight;
        std::vector<glm::ivec2> grown;
        std::set<std::pair<int, int>> expected;
    };
    const std::vector<Case> cases = {
        {"inside", 700, 400, 100, 100, {{1600, 400}}, {{0, 0}}},
        {"right, neighbour exists", 1490, 400, 100, 10, {{1600, 400}}, {{0, 0}, {1500, 0}}},
        {"right, no neighbour", 1490, 400, 100, 10, {}, {{0, 0}}},
        {"left", 10, 400, 100, 10, {{-5, 400}}, {{0, 0}, {-1500, 0}}},
        {"right and above", 1490, 800, 100, 100, {{1600, 400}, {1600, 900}, {10, 900}},
         {{0, 0}, {1500, 840}, {0, 840}}},
        {"right and above, diagonal missing", 1490, 800, 100, 100, {{1600, 400}, {10, 900}}, {{0, 0}, {0, 840}}},
        {"below", 700, 5, 10, 100, {{700, -5}}, {{0, 0}, {0, -840}}},
        {"edge exactly at max is no spill", 1400, 400, 100, 10, {{1600, 400}}, {{0, 0}}},
    };
    for (const Case& c : cases)
    {
        SpacePtr space = MakeSpace();
        for (const glm::ivec2& point : c.grown)
            PartitionCell::InsertObject(space->GetGridRoot(), Place(*space, "grow", point.x, point.y), true, false);
        GameObject* object = Place(*space, "O", c.x, c.y, c.halfWidth, c.halfHeight);
        PartitionCell::InsertObject(space->GetGridRoot(), object, false, false);
        EXPECT_EQ(CellsOf(object), c.expected) << c.label;
        EXPECT_LE(object->mPartitionCells.size(), 3u) << c.label;
    }
}

TEST_F(PartitionGridTest, TwoFillPassesRecordSpillIntoCellsOthersCreated)
{
    // A reaches into the right neighbour, which only B's position creates.
    struct Case
    {
        bool twoPasses;
        std::set<std::pair<int, int>> expectedForA;
    };
    for (const Case& c : std::vector<Case>{{true, {{0, 0}, {1500, 0}}}, {false, {{0, 0}}}})
    {
        SpacePtr space = MakeSpace();
        GameObject* a = Place(*space, "A", 1450, 400, 100, 10);
        Place(*space, "B", 2000, 400);
        if (c.twoPasses)
            space->FillGrid(true);
        space->FillGrid(false);
        EXPECT_EQ(CellsOf(a), c.expectedForA) << c.twoPasses;
    }
}

TEST_F(PartitionGridTest, TooLargeOrUnplaceableObjectsAreAlwaysActive)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* label;
        glm::vec3 position;
        glm::vec2 size;
        bool alwaysActive;
    };
    const std::vector<Case> cases = {
        {"half width 1501", {0, 0, 0}, {3002, 20}, true},
        {"half height 841", {0, 0, 0}, {20, 1682}, true},
        {"half extents 1500 by 840", {0, 0, 0}, {3000, 1680}, false},
        {"far away", {1.0e12f, 0, 0}, {10, 10}, true},
        {"just beyond the reach", {1500.0f * 4096 + 1500, 0, 0}, {10, 10}, true},
        {"infinite", {inf, 0, 0}, {10, 10}, true},
        {"not a number", {0, nan, 0}, {10, 10}, true},
    };
    for (const Case& c : cases)
    {
        SpacePtr space = MakeSpace();
        GameObject* object = MakeObjectAt(*space, "O", c.position, c.size);
        space->FillGrid(true);
        space->FillGrid(false);
        EXPECT_EQ(space->GetAlwaysActiveObjects().count(object->mUID), c.alwaysActive ? 1u : 0u) << c.label;
        EXPECT_EQ(object->mPartitionCells.empty(), c.alwaysActive) << c.label;
        EXPECT_LE(CountCells(space->GetGridRoot()), 2u) << c.label;
        // Without any camera the always-active objects are the whole active set.
        Settings::Instance()->mSpacePartitioning = true;
        space->Update();
        EXPECT_EQ(space->GetActiveObjects().count(object->mUID), c.alwaysActive ? 1u : 0u) << c.label;
    }
}

TEST_F(PartitionGridTest, CameraBoxGathersTheCellsItSees)
{
    struct Case
    {
        const char* label;
        glm::vec3 camera;
        glm::vec2 view;
        std::set<std::string> active;
    };
    // Objects in the cells around the origin; cells are 1500 by 840.
    const std::vector<Case> cases = {
        {"1920 by 1080 at the origin", {0, 0, 20}, {1920, 1080}, {"Cam", "Here", "Left", "Below", "Diagonal"}},
        {"800 wide uses 1280 by 720", {700, 400, 20}, {800, 450}, {"Cam", "Here"}},
        {"800 wide near a corner reaches four cells", {100, 100, 20}, {800, 450},
         {"Cam", "Here", "Left", "Below", "Diagonal"}},
        {"1280 wide uses its own box", {700, 400, 20}, {1280, 720}, {"Cam", "Here"}},
        {"wide box over three columns", {1600, 400, 20}, {3100, 400}, {"Cam", "Here", "Right", "FarRight"}},
        {"far from everything", {90000, 0, 20}, {1920, 1080}, {"Cam"}},
        {"not a number", {std::numeric_limits<float>::quiet_NaN(), 0, 20}, {1920, 1080}, {}},
        {"enormous view", {0, 0, 20}, {1.0e30f, 1.0e30f},
         {"Cam", "Here", "Left", "Below", "Diagonal", "Right", "FarRight", "Far"}},
    };
    for (const Case& c : cases)
    {
        SpacePtr space = MakeSpace();
        Settings::Instance()->mSpacePartitioning = true;
        Place(*space, "Here", 700, 400);
        Place(*space, "Left", -700, 400);
        Place(*space, "Below", 700, -400);
        Place(*space, "Diagonal", -700, -400);
        Place(*space, "Right", 2200, 400);
        Place(*space, "FarRight", 3700, 400);
        Place(*space, "Far", 30000, 30000);
        GameObject* cam = AddCamera(*space, "Cam", c.camera, c.view);
        cam->GetComponent<TransformComponent>()->Initialize();
        space->FillGrid(true);
        space->FillGrid(false);
        space->Update();
        std::set<std::string> expected = c.active;
        // The camera's own object is active wherever its cell is seen.
        if (std::isnan(c.camera.x))
            expected.erase("Cam");
        std::set<std::string> got = ActiveNames(*space);
        if (std::isnan(c.camera.x))
            got.erase("Cam"); // lies in whatever cell the broken position fell into
        EXPECT_EQ(got, expected) << c.label;
    }
}

TEST_F(PartitionGridTest, TwoCamerasOverTheSameCellsAddEachObjectOnce)
{
    Settings::Instance()->mSpacePartitioning = true;
    Place(*mSpace, "Here", 700, 400);
    AddCamera(*mSpace, "CamA", {700, 400, 20}, {1920, 1080});
    AddCamera(*mSpace, "CamB", {710, 410, 20}, {1920, 1080});
    mSpace->FillGrid(true);
    mSpace->FillGrid(false);
    mSpace->Update();
    EXPECT_EQ(ActiveNames(*mSpace), (std::set<std::string>{"Here", "CamA", "CamB"}));
    EXPECT_EQ(mSpace->GetActiveObjects().size(), 3u);
}

TEST_F(PartitionGridTest, ActiveSetFollowsObjectsThatMove)
{
    Settings::Instance()->mSpacePartitioning = true;
    mSpace->mSpacePartitioningEnabled = true;
    GameObject* mover = MakeObjectAt(*mSpace, "Mover", {700, 400, 0});
    AddCamera(*mSpace, "Cam", {700, 400, 20}, {1280, 720});
    Place(*mSpace, "Grow", 9700, 400); // makes the far cells exist
    mSpace->FillGrid(true);
    mSpace->FillGrid(false);
    auto* transform = mover->GetComponent<TransformComponent>();

    struct Step
    {
        const char* label;
        glm::vec3 to;
        bool active;
        Rect cell;
    };
    const std::vector<Step> steps = {
        {"start", {700, 400, 0}, true, {{0, 0}, {1500, 840}}},
        {"on the max edge stays", {1500, 400, 0}, true, {{0, 0}, {1500, 840}}},
        {"beyond the edge moves", {1600, 400, 0}, false, {{1500, 0}, {3000, 840}}},
        {"far away", {9000, 400, 0}, false, {{9000, 0}, {10500, 840}}},
        {"back in view", {100, 100, 0}, true, {{0, 0}, {1500, 840}}},
    };
    for (const Step& step : steps)
    {
        transform->SetWorldPosition(step.to);
        mSpace->Update();
        EXPECT_EQ(mSpace->GetActiveObjects().count(mover->mUID), step.active ? 1u : 0u) << step.label;
        ASSERT_FALSE(mover->mPartitionCells.empty()) << step.label;
        EXPECT_EQ(RectOf(mover->mPartitionCells.front()), step.cell) << step.label;
    }

    // Moving to a broken position: out of every cell, and from then on always active.
    transform->SetWorldPosition({std::numeric_limits<float>::infinity(), 0, 0});
    mSpace->Update();
    EXPECT_TRUE(mover->mPartitionCells.empty());
    EXPECT_EQ(mSpace->GetActiveObjects().count(mover->mUID), 1u);
}

// Only transforms that moved are looked at each frame; one that moved while its space had
// partitioning off, or whose object went before the update, is still handled rightly.
TEST_F(PartitionGridTest, MovedTransformsArePlacedAtTheNextUpdate)
{
    Settings::Instance()->mSpacePartitioning = true;
    GameObject* mover = MakeObjectAt(*mSpace, "Mover", {700, 400, 0});
    GameObject* doomed = MakeObjectAt(*mSpace, "Doomed", {710, 400, 0});
    AddCamera(*mSpace, "Cam", {700, 400, 20}, {1280, 720});
    Place(*mSpace, "Grow", 9700, 400);
    mSpace->FillGrid(true);
    mSpace->FillGrid(false);
    mSpace->Update();
    ASSERT_EQ(mSpace->GetActiveObjects().count(mover->mUID), 1u);

    // Moved while the space's own partitioning is off: nothing changes cells yet.
    mover->GetComponent<TransformComponent>()->SetWorldPosition({9100, 400, 0});
    mSpace->Update();
    EXPECT_EQ(mSpace->GetActiveObjects().count(mover->mUID), 1u);
    // Turned on: the move is taken at the next update.
    mSpace->mSpacePartitioningEnabled = true;
    mSpace->Update();
    EXPECT_EQ(mSpace->GetActiveObjects().count(mover->mUID), 0u);
    ASSERT_FALSE(mover->mPartitionCells.empty());
    EXPECT_EQ(RectOf(mover->mPartitionCells.front()), (Rect{{9000, 0}, {10500, 840}}));

    // Moved, then destroyed before the update that would place it.
    doomed->GetComponent<TransformComponent>()->SetWorldPosition({9200, 400, 0});
    mSpace->DestroyObject(doomed);
    mSpace->Update();
    mSpace->Update();
    EXPECT_EQ(mSpace->FindObjectByName("Doomed"), nullptr);

    // Back in view by a refresh from its local values, as the editor and collisions do.
    auto* transform = mover->GetComponent<TransformComponent>();
    transform->mLocal.mPosition = {650, 380, 0};
    transform->RefreshWorldTransform();
    mSpace->Update();
    EXPECT_EQ(mSpace->GetActiveObjects().count(mover->mUID), 1u);
}

TEST_F(PartitionGridTest, DestroyedOrRemovedObjectsLeaveTheActiveSetAtOnce)
{
    Settings::Instance()->mSpacePartitioning = true;
    GameObject* seen = Place(*mSpace, "Seen", 700, 400);
    GameObject* huge = Place(*mSpace, "Huge", 0, 0, 5000, 10);
    GameObject* removed = Place(*mSpace, "Removed", 710, 400);
    AddCamera(*mSpace, "Cam", {700, 400, 20}, {1280, 720});
    mSpace->FillGrid(true);
    mSpace->FillGrid(false);
    mSpace->Update();
    ASSERT_EQ(ActiveNames(*mSpace), (std::set<std::string>{"Seen", "Huge", "Removed", "Cam"}));

    mSpace->DestroyObject(seen);
    mSpace->DestroyObject(huge);
    mSpace->RemoveObject(removed);
    EXPECT_EQ(ActiveNames(*mSpace), (std::set<std::string>{"Cam"}));
    EXPECT_TRUE(mSpace->GetAlwaysActiveObjects().empty());
    mSpace->Update();
    EXPECT_EQ(ActiveNames(*mSpace), (std::set<std::string>{"Cam"}));
    delete removed;
}

TEST_F(PartitionGridTest, RebuildingTheGridEmptiesEveryObjectsCells)
{
    GameObject* a = Place(*mSpace, "A", 700, 400);
    GameObject* b = Place(*mSpace, "B", -3000, 2000);
    mSpace->FillGrid(true);
    mSpace->FillGrid(false);
    ASSERT_FALSE(a->mPartitionCells.empty());
    mSpace->mCustomGridSize = true;
    mSpace->mGridX = 500;
    mSpace->mGridY = 500;
    mSpace->InitializeComponents();
    EXPECT_TRUE(a->mPartitionCells.empty());
    EXPECT_TRUE(b->mPartitionCells.empty());
    EXPECT_EQ(CountCells(mSpace->GetGridRoot()), 1u);
    mSpace->FillGrid(true);
    mSpace->FillGrid(false);
    EXPECT_EQ(RectOf(a->mPartitionCells.front()), Rect({500, 0}, {1000, 500}));
    mSpace->DestroyObject(a); // leaves live cells only
    mSpace->Update();
}

TEST_F(PartitionGridTest, GridOutlineAndCrossesGoIntoTheSpacesLines)
{
    // Without a render manager mesh the lines are dropped; this only proves the walks end and
    // touch no freed cell while growing and drawing a grid of several rows and columns.
    Settings::Instance()->mSpacePartitioning = true;
    Settings::Instance()->mDrawPartitions = true;
    Settings::Instance()->mDrawActivePartitions = true;
    for (int i = -3; i <= 3; ++i)
        Place(*mSpace, "O" + std::to_string(i), i * 1500 + 10, i * 840 + 10);
    mSpace->FillGrid(true);
    mSpace->FillGrid(false);
    EXPECT_EQ(CountCells(mSpace->GetGridRoot()), 7u + 12u);
    mSpace->Update();
}
} // namespace

// Rebuilt in place every frame, the set holds what a fresh gather into an empty set holds (the
// first object gathered for a uid, cell by cell, then the always-active ones), while objects move
// between the cells two cameras see, leave them and come back, and two objects share a uid; on the
// frames where nothing moves, when the map is edited by hand, and when an always-active object goes.
TEST_F(PartitionGridTest, ActiveSetRebuiltInPlaceMatchesAFreshGather)
{
    Settings::Instance()->mSpacePartitioning = true;
    mSpace->mSpacePartitioningEnabled = true;
    struct View
    {
        glm::ivec2 centre;
        glm::ivec2 size;
    };
    const std::vector<View> views = {{{700, 400}, {1920, 1080}}, {{3700, 400}, {2000, 1200}}};
    for (size_t i = 0; i < views.size(); ++i)
        AddCamera(*mSpace, "Cam" + std::to_string(i),
                  {static_cast<float>(views[i].centre.x), static_cast<float>(views[i].centre.y), 20},
                  glm::vec2(views[i].size));
    std::vector<TransformComponent*> movers;
    for (int i = 0; i < 16; ++i)
        movers.push_back(MakeObjectAt(*mSpace, "M" + std::to_string(i), {300.0f * i, 400, 0})
                             ->GetComponent<TransformComponent>());
    GameObject* unseen = Place(*mSpace, "Grow", 9700, 400);
    GameObject* huge = Place(*mSpace, "Huge", 5000, 400, 2000, 10); // always active
    const uint32_t hugeUid = huge->mUID;
    // A uid held twice (a hand-edited file).
    movers[9]->GetOwner()->mUID = movers[3]->GetOwner()->mUID;
    mSpace->FillGrid(true);
    mSpace->FillGrid(false);
    ASSERT_EQ(mSpace->GetAlwaysActiveObjects().size(), 1u);
    const Space& seen = *mSpace; // read without giving the map out to be changed
    for (int frame = 0; frame < 16; ++frame)
    {
        if (frame % 2 == 0)
            for (size_t i = 0; i < movers.size(); ++i)
            {
                const int step = static_cast<int>(i) + frame / 2;
                const float x = static_cast<float>((300 * static_cast<int>(i) + 1100 * (frame / 2)) % 9000 - 1000);
                movers[i]->SetWorldPosition({x, static_cast<float>(500 * (step % 3) - 100), 0});
            }
        if (frame == 7)
        {
            // Edited through the map and read as a list before the next rebuild undoes it.
            mSpace->GetActiveObjects()[unseen->mUID] = unseen;
            const auto& edited = mSpace->GetActiveEntries();
            EXPECT_NE(std::find(edited.begin(), edited.end(), std::make_pair(unseen->mUID, unseen)), edited.end());
        }
        if (frame == 11)
            mSpace->DestroyObject(huge);
        mSpace->Update();
        std::vector<PartitionCell*> cells;
        for (const View& view : views)
            PartitionCell::CollectActiveCells(mSpace->GetGridRoot(), view.centre - view.size / 2,
                                              view.centre + view.size / 2, cells);
        std::map<uint32_t, GameObject*> fresh;
        for (const PartitionCell* cell : cells)
            for (const auto& [uid, object] : *cell->mObjects)
                fresh.emplace(uid, object);
        for (const auto& [uid, object] : seen.GetAlwaysActiveObjects())
            fresh.emplace(uid, object);
        EXPECT_GT(fresh.size(), 2u) << "frame " << frame;
        EXPECT_EQ(seen.GetActiveObjects(), fresh) << "frame " << frame;
        const std::vector<Space::ActiveEntry> listed(fresh.begin(), fresh.end());
        EXPECT_EQ(mSpace->GetActiveEntries(), listed) << "frame " << frame;
        EXPECT_EQ(fresh.count(hugeUid), frame < 11 ? 1u : 0u) << "frame " << frame;
    }
}
