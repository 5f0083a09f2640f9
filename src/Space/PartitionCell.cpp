/*
 * Keeps a grid of equal rectangles that grows on demand and tells which cells a point or box
 * touches. InsertObject steps from a given cell toward the object's point, lets MakeNeighbour add
 * missing cells, records the object there and leaves the overlap into neighbours to Insert.
 * FindCell and CollectActiveCells read the same links from the root, x settled before y, so growth
 * and lookup agree on the path. The root needs its own mRoot set before an insert, since its size,
 * covered area and mEdits counter serve the whole grid.
 */
#include "Space/PartitionCell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
const glm::vec4 kCrossColour{0.0f, 0.0f, 1.0f, 1.0f};
const glm::vec4 kOutlineColour{0.0f, 1.0f, 0.0f, 1.0f};
constexpr int32_t kMarkLength = 50;
constexpr float kMarkRadius = 15.0f;

struct WalkStyle
{
    glm::vec4 mColour;
    int64_t mOffset;
};
// Indexed by walk: up, down, left, right.
const WalkStyle kWalkStyles[4] = {
    {{1.0f, 0.0f, 0.0f, 1.0f}, 75},
    {{0.0f, 0.0f, 1.0f, 1.0f}, 100},
    {{1.0f, 1.0f, 0.0f, 1.0f}, 25},
    {{0.0f, 1.0f, 0.0f, 1.0f}, 50},
};

// Returns the pointer member itself by reference, so callers can both follow a link and set it. A
// value other than kUp, kDown or kLeft selects mRight.
PartitionCell*& Link(PartitionCell* cell, int32_t direction)
{
    switch (direction)
    {
    case PartitionCell::kUp:
        return cell->mUp;
    case PartitionCell::kDown:
        return cell->mDown;
    case PartitionCell::kLeft:
        return cell->mLeft;
    default:
        return cell->mRight;
    }
}

glm::ivec2 Point(int64_t x, int64_t y)
{
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

// How far from the origin, on one axis, a point may lie. Cells 1000 wide reach 4096000; at 300000
// the product 1228800000 passes kMaxCoordinate, 1073741824, which is then used.
int64_t Reach(int32_t cellSize)
{
    return std::min(PartitionCell::kMaxCellsFromOrigin * cellSize, PartitionCell::kMaxCoordinate);
}
} // namespace

glm::ivec2 GridPoint(int32_t x, int32_t y)
{
    return {x, y};
}

glm::ivec2 GridPoint(float x, float y)
{
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

PartitionCell::PartitionCell(const glm::ivec2& minCorner, const glm::ivec2& maxCorner)
    : mMax(maxCorner), mMin(minCorner), mWidth(maxCorner.x - minCorner.x), mHeight(maxCorner.y - minCorner.y),
      mGridMin(minCorner), mGridMax(maxCorner)
{
}

bool PartitionCell::Contains(int64_t x, int64_t y) const
{
    return x >= mMin.x && x < mMax.x && y >= mMin.y && y < mMax.y;
}

// Maps are made on first use. A cell without one is skipped by CollectActiveCells, while an empty
// map is enough for the cell to be collected.
void PartitionCell::EnsureMap()
{
    if (!mObjects)
        mObjects = std::make_unique<ObjectMap>();
}

bool PartitionCell::InReach(const PartitionCell* root, int64_t x, int64_t y)
{
    return root && std::llabs(x) <= Reach(root->mWidth) && std::llabs(y) <= Reach(root->mHeight);
}

// Walks sideways until x fits, then along the column until y fits. With a root of [0, 100) on both
// axes, the point (250, 130) goes right twice and up once, to the cell from (200, 100). A null
// root gives null.
PartitionCell* PartitionCell::FindCell(PartitionCell* root, const glm::ivec2& point)
{
    PartitionCell* cell = root;
    while (cell)
    {
        if (point.x >= cell->mMax.x)
            cell = cell->mRight;
        else if (point.x < cell->mMin.x)
            cell = cell->mLeft;
        else if (point.y >= cell->mMax.y)
            cell = cell->mUp;
        else if (point.y >= cell->mMin.y)
            break;
        else
            cell = cell->mDown;
    }
    if (cell && Settings::Instance()->mDrawActivePartitions && Scene::Exists())
        if (Space* first = Scene::Instance()->GetFirstSpace())
            DrawCross(cell, first);
    return cell;
}

// The link in that direction must still be empty, or the cell it held would be lost, and mRoot
// must be set.
PartitionCell* PartitionCell::MakeNeighbour(int32_t direction)
{
    const int64_t minX = mMin.x, minY = mMin.y, maxX = mMax.x, maxY = mMax.y;
    PartitionCell* neighbour = nullptr;
    switch (direction)
    {
    case kRight:
        // The far edge mirrors the near one across the shared edge: a cell spanning 100 to 200
        // gets a right neighbour ending at 2 * 200 - 100 = 300.
        neighbour = new PartitionCell(Point(maxX, minY), Point(2 * maxX - minX, maxY));
        break;
    case kLeft:
        neighbour = new PartitionCell(Point(2 * minX - maxX, minY), Point(minX, maxY));
        break;
    case kUp:
        neighbour = new PartitionCell(Point(minX, maxY), Point(maxX, 2 * maxY - minY));
        break;
    default:
        neighbour = new PartitionCell(Point(minX, 2 * minY - maxY), Point(maxX, minY));
        break;
    }
    PartitionCell* root = mRoot;
    neighbour->mRoot = root;
    // The root's covered area must take in the new cell, or CollectActiveCells would clip its scan
    // short of it.
    root->mGridMin = glm::min(root->mGridMin, neighbour->mMin);
    root->mGridMax = glm::max(root->mGridMax, neighbour->mMax);

    const int64_t nMinX = neighbour->mMin.x, nMinY = neighbour->mMin.y;
    const int64_t nMaxX = neighbour->mMax.x, nMaxY = neighbour->mMax.y;
    // The three other links, looked up at points just outside the new cell; each found cell links
    // back unless it is already linked that way.
    struct Lookup
    {
        int32_t mTowardFound;
        int64_t mX, mY;
    };
    // For a cell [0, 100) on both axes growing right, the points are (101, 101) above the new
    // cell, (101, -1) below it and (201, 99) beyond it. A point with no cell leaves that link
    // null.
    Lookup lookups[3];
    switch (direction)
    {
    case kRight:
        neighbour->mLeft = this;
        lookups[0] = {kUp, maxX + 1, maxY + 1};
        lookups[1] = {kDown, maxX + 1, minY - 1};
        lookups[2] = {kRight, nMaxX + 1, maxY - 1};
        break;
    case kLeft:
        neighbour->mRight = this;
        lookups[0] = {kUp, minX - 1, maxY + 1};
        lookups[1] = {kDown, minX - 1, minY - 1};
        lookups[2] = {kLeft, nMinX - 1, maxY - 1};
        break;
    case kUp:
        neighbour->mDown = this;
        lookups[0] = {kRight, maxX + 1, maxY + 1};
        lookups[1] = {kLeft, minX - 1, maxY + 1};
        lookups[2] = {kUp, maxX - 1, nMaxY + 1};
        break;
    default:
        neighbour->mUp = this;
        lookups[0] = {kRight, maxX + 1, minY - 1};
        lookups[1] = {kLeft, minX - 1, minY - 1};
        lookups[2] = {kDown, maxX - 1, nMinY - 1};
        break;
    }
    static constexpr int32_t kOpposite[4] = {kDown, kUp, kRight, kLeft};
    for (const Lookup& lookup : lookups)
    {
        PartitionCell* found = FindCell(root, Point(lookup.mX, lookup.mY));
        Link(neighbour, lookup.mTowardFound) = found;
        if (found)
        {
            PartitionCell*& back = Link(found, kOpposite[lookup.mTowardFound]);
            if (!back)
                back = neighbour;
        }
    }
    Link(this, direction) = neighbour;
    return neighbour;
}

// x is settled before y, as in FindCell, so the cells made here are the ones later lookups pass
// through. The object is not taken out of cells it was in before: a second call adds to
// mPartitionCells again.
void PartitionCell::InsertObject(PartitionCell* cell, GameObject* object, bool growOnly, bool byColliderCentre)
{
    if (!cell || !object)
        return;
    const int64_t x = byColliderCentre ? object->mColliderCenterX : object->mGridX;
    const int64_t y = byColliderCentre ? object->mColliderCenterY : object->mGridY;
    // Tested before the walk, as it bounds the number of cells the loop can make. It also turns
    // away a null mRoot, which MakeNeighbour would dereference.
    if (!InReach(cell->mRoot, x, y))
        return;
    while (!cell->Contains(x, y))
    {
        int32_t direction;
        if (x >= cell->mMax.x)
            direction = kRight;
        else if (x < cell->mMin.x)
            direction = kLeft;
        else if (y >= cell->mMax.y)
            direction = kUp;
        else
            direction = kDown;
        PartitionCell* next = Link(cell, direction);
        cell = next ? next : cell->MakeNeighbour(direction);
    }
    cell->EnsureMap();
    if (!growOnly)
        RecordObject(cell, object);
    Insert(cell, object, growOnly, byColliderCentre);
}

// Takes one cell at the side and one above or below. For a cell [0, 100) on both axes and an
// object at (90, 90) with half sizes 20, right and top are 110: the side pick moves on to the
// diagonal cell from (100, 100), and the cell above is reached as well.
void PartitionCell::Insert(PartitionCell* cell, GameObject* object, bool growOnly, bool byColliderCentre)
{
    if (!cell || !object)
        return;
    const int64_t x = byColliderCentre ? object->mColliderCenterX : object->mGridX;
    const int64_t y = byColliderCentre ? object->mColliderCenterY : object->mGridY;
    const int64_t left = x - object->mHalfWidth, right = x + object->mHalfWidth;
    const int64_t bottom = y - object->mHalfHeight, top = y + object->mHalfHeight;

    auto reach = [&](PartitionCell* target) {
        if (!target)
            return;
        target->EnsureMap();
        if (!growOnly)
            RecordObject(target, object);
    };

    PartitionCell* beside = nullptr;
    if (right > cell->mMax.x)
        beside = cell->mRight;
    else if (left < cell->mMin.x)
        beside = cell->mLeft;
    if (beside)
    {
        if (top > beside->mMax.y)
            reach(beside->mUp);
        else if (bottom < beside->mMin.y)
            reach(beside->mDown);
        else
            reach(beside);
    }

    if (top > cell->mMax.y)
        reach(cell->mUp);
    else if (bottom < cell->mMin.y)
        reach(cell->mDown);
}

// Links both ways: the cell's map finds the object by uid, and the object's mPartitionCells lists
// the cells it is in. An entry of the same uid is replaced.
void PartitionCell::RecordObject(PartitionCell* cell, GameObject* object)
{
    if (!cell || !object)
        return;
    cell->EnsureMap();
    (*cell->mObjects)[object->mUID] = object;
    object->mPartitionCells.push_back(cell);
    if (cell->mRoot)
        ++cell->mRoot->mEdits;
}

// The object's mPartitionCells is left as it is, so a caller may go through that list while
// removing. mEdits rises only when an entry was really erased.
void PartitionCell::RemoveObject(PartitionCell* cell, GameObject* object)
{
    if (!cell || !object || !cell->mObjects)
        return;
    // Only this object's own entry: another object of the same uid that replaced it stays listed.
    auto it = cell->mObjects->find(object->mUID);
    if (it != cell->mObjects->end() && it->second == object)
    {
        cell->mObjects->erase(it);
        if (cell->mRoot)
            ++cell->mRoot->mEdits;
    }
}

void PartitionCell::CollectActiveCells(PartitionCell* root, const glm::ivec2& a, const glm::ivec2& b,
                                       std::vector<PartitionCell*>& activeCells)
{
    // A size of zero or less would keep the scan below from advancing.
    if (!root || root->mWidth <= 0 || root->mHeight <= 0)
        return;
    PartitionCell* first = FindCell(root, a);
    PartitionCell* last = FindCell(root, b);
    int64_t startX = int64_t(a.x) + 1, startY = int64_t(a.y) + 1;
    int64_t endX = b.x, endY = b.y;
    // When the corners lie in different cells, the scan is stretched to whole cells, with one
    // sample just inside each. With cells of 100, a = (50, 50) and b = (250, 150), x takes 1, 101,
    // 201 and y takes 1, 101.
    if (first != last)
    {
        if (first)
        {
            startX = int64_t(first->mMin.x) + 1;
            startY = int64_t(first->mMin.y) + 1;
        }
        if (last)
        {
            endX = last->mMax.x;
            endY = last->mMax.y;
        }
    }
    // No cell lies outside the area the grid has covered: scanning beyond it finds nothing.
    // The start keeps its phase, so the same cells are sampled.
    auto skipTo = [](int64_t start, int64_t low, int64_t step) {
        // Rounds the gap up to whole steps: start -950, low -200 and step 100 give (750 + 99) /
        // 100 = 8 steps, so -150.
        return start < low ? start + (low - start + step - 1) / step * step : start;
    };
    startX = skipTo(startX, root->mGridMin.x, root->mWidth);
    startY = skipTo(startY, root->mGridMin.y, root->mHeight);
    endX = std::min(endX, int64_t(root->mGridMax.x));
    endY = std::min(endY, int64_t(root->mGridMax.y));

    for (int64_t x = startX; x < endX; x += root->mWidth)
        for (int64_t y = startY; y < endY; y += root->mHeight)
        {
            PartitionCell* cell = FindCell(root, Point(x, y));
            if (!cell || !cell->mObjects)
                continue;
            activeCells.push_back(cell);
            cell->mActive = true;
        }
}

// Columns hang off the row, so a row walk frees both columns of a cell before the cell. Sideways
// links between column cells are not followed, which keeps a cell from being freed twice. Other
// cells' links to the freed ones are not cleared.
void PartitionCell::DeleteChain(PartitionCell* cell, int32_t direction)
{
    if (!cell)
        return;
    const bool alongRow = direction == kLeft || direction == kRight;
    PartitionCell* next = Link(cell, direction);
    Link(cell, direction) = nullptr;
    while (next)
    {
        PartitionCell* after = Link(next, direction);
        if (alongRow)
        {
            DeleteChain(next, kUp);
            DeleteChain(next, kDown);
        }
        delete next;
        next = after;
    }
}

// The side rows go first with their own columns, then the root's two columns, and the root last,
// since the chains start from its links. Objects are not freed and their mPartitionCells are not
// changed.
void PartitionCell::DeleteGrid(PartitionCell* root)
{
    if (!root)
        return;
    DeleteChain(root, kLeft);
    DeleteChain(root, kRight);
    DeleteChain(root, kUp);
    DeleteChain(root, kDown);
    delete root;
}

void PartitionCell::DrawLinkMarks(Space* space, int32_t walk)
{
    const WalkStyle& style = kWalkStyles[walk];
    const int64_t o = style.mOffset;
    const float midX = static_cast<float>((int64_t(mMin.x) + mMax.x) / 2);
    const float midY = static_cast<float>((int64_t(mMin.y) + mMax.y) / 2);
    const float minX = static_cast<float>(mMin.x), minY = static_cast<float>(mMin.y);
    const float maxX = static_cast<float>(mMax.x), maxY = static_cast<float>(mMax.y);
    const float off = static_cast<float>(o);
    if (mRight)
    {
        space->DrawDebugHorizontalLine(glm::vec3(maxX, midY - off, 0.0f), kMarkLength, style.mColour);
        space->DrawDebugCircle(glm::vec3(maxX + off, midY - off, 0.0f), kMarkRadius, style.mColour);
    }
    if (mLeft)
    {
        space->DrawDebugHorizontalLine(glm::vec3(minX, midY, 0.0f), kMarkLength, style.mColour);
        space->DrawDebugCircle(glm::vec3(minX - off, midY, 0.0f), kMarkRadius, style.mColour);
    }
    if (mUp)
    {
        space->DrawDebugVerticalLine(glm::vec3(midX + off, maxY, 0.0f), kMarkLength, style.mColour);
        space->DrawDebugCircle(glm::vec3(midX + off, maxY + off, 0.0f), kMarkRadius, style.mColour);
    }
    if (mDown)
    {
        space->DrawDebugVerticalLine(glm::vec3(midX, minY, 0.0f), kMarkLength, style.mColour);
        space->DrawDebugCircle(glm::vec3(midX, minY - off, 0.0f), kMarkRadius, style.mColour);
    }
    space->DrawDebugBox(glm::vec3(midX, midY, 0.0f), mWidth, mHeight, kOutlineColour, 0.0f);
}

// Recurses to the end of the chain and marks cells on the way back. A sideways walk also starts
// the up and down walks of each row cell; those follow their own direction alone, so a column cell
// is not drawn again through its sideways links.
void PartitionCell::Draw(PartitionCell* cell, Space* space, int32_t walk)
{
    if (!cell || !space)
        return;
    if (walk == kLeft || walk == kRight)
    {
        Draw(Link(cell, walk), space, walk);
        cell->DrawLinkMarks(space, walk);
        Draw(cell->mUp, space, kUp);
        Draw(cell->mDown, space, kDown);
        return;
    }
    Draw(Link(cell, walk), space, walk);
    cell->DrawLinkMarks(space, walk);
}

void PartitionCell::DrawCross(PartitionCell* cell, Space* space)
{
    if (!cell || !space)
        return;
    const float minX = static_cast<float>(cell->mMin.x), minY = static_cast<float>(cell->mMin.y);
    const float maxX = static_cast<float>(cell->mMax.x), maxY = static_cast<float>(cell->mMax.y);
    space->DrawDebugLine2D({minX, maxY}, {maxX, minY}, kCrossColour);
    space->DrawDebugLine2D({minX, minY}, {maxX, maxY}, kCrossColour);
}
