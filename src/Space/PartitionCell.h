#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

class GameObject;
class Space;

// Integer grid point from two integers, or from two floats truncated toward zero.
glm::ivec2 GridPoint(int32_t x, int32_t y);
glm::ivec2 GridPoint(float x, float y);

// One cell of a space's partitioning grid: the half-open rectangle [min, max), linked to its four
// neighbours. The grid starts as the root [0, w) x [0, h) and grows by cells of the same size
// along the root's row and then along columns; every lookup walks the links from the root.
class PartitionCell
{
public:
    using ObjectMap = std::map<uint32_t, GameObject*>;
    enum Direction : int32_t
    {
        kUp = 0,
        kDown = 1,
        kLeft = 2,
        kRight = 3
    };
    // The grid never grows further than this many cells from the origin on either axis, nor beyond
    // kMaxCoordinate, so a far-away or broken position cannot make it grow without end.
    static constexpr int64_t kMaxCellsFromOrigin = 4096;
    static constexpr int64_t kMaxCoordinate = int64_t(1) << 30;

    PartitionCell(const glm::ivec2& minCorner, const glm::ivec2& maxCorner);
    PartitionCell(const PartitionCell&) = delete;
    PartitionCell& operator=(const PartitionCell&) = delete;

    // The cell containing the point, or null when the walk reaches a missing neighbour. With the
    // setting DrawActivePartitions on, the found cell is crossed in the scene's first space.
    static PartitionCell* FindCell(PartitionCell* root, const glm::ivec2& point);
    // True when the point lies within the grid's reach from the origin.
    static bool InReach(const PartitionCell* root, int64_t x, int64_t y);
    // Walks to the cell of the object's grid position (or collider centre), creating cells on the
    // way, and records the object there and in the neighbours its extent reaches. Grow-only makes
    // cells and maps but records nothing. Nothing for a null object or a point out of reach.
    static void InsertObject(PartitionCell* cell, GameObject* object, bool growOnly, bool byColliderCentre);
    // The spill from the cell holding the point into at most two existing neighbours.
    static void Insert(PartitionCell* cell, GameObject* object, bool growOnly, bool byColliderCentre);
    static void RecordObject(PartitionCell* cell, GameObject* object);
    static void RemoveObject(PartitionCell* cell, GameObject* object);
    // Appends every cell under the box from a to b that holds objects (whose objects make the
    // active set) and marks those cells active.
    static void CollectActiveCells(PartitionCell* root, const glm::ivec2& a, const glm::ivec2& b,
                                   std::vector<PartitionCell*>& activeCells);
    // Frees the chain beyond the cell in one direction, with the columns of the row cells passed.
    static void DeleteChain(PartitionCell* cell, int32_t direction);
    // Frees the whole grid of this root, the root included.
    static void DeleteGrid(PartitionCell* root);
    // Debug outline of the cells reached by the walk, with a mark per link, into the space.
    static void Draw(PartitionCell* cell, Space* space, int32_t walk);
    static void DrawCross(PartitionCell* cell, Space* space);

    glm::ivec2 mMax;
    glm::ivec2 mMin;
    PartitionCell* mRoot = nullptr;
    std::unique_ptr<ObjectMap> mObjects;
    // Kept by the root: a count of the records and removals in any of the grid's cells, so a
    // rebuild of the active set can tell that none of them changed.
    uint64_t mEdits = 0;
    PartitionCell* mUp = nullptr;
    PartitionCell* mDown = nullptr;
    PartitionCell* mLeft = nullptr;
    PartitionCell* mRight = nullptr;
    bool mActive = false;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // Kept on the root only: the corners of the area the grid's cells have covered so far, so a
    // huge camera box is scanned over the grid and not over empty space.
    glm::ivec2 mGridMin{0, 0};
    glm::ivec2 mGridMax{0, 0};

private:
    bool Contains(int64_t x, int64_t y) const;
    void EnsureMap();
    PartitionCell* MakeNeighbour(int32_t direction);
    void DrawLinkMarks(Space* space, int32_t walk);
};
