#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <unordered_map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"

class Collider;
class IComp;
class Mesh;
class PartitionCell;
class TransformComponent;
struct MeshVertex;
class MaskRenderable;
class ParticleClustersOwner;
class ParticleEmitter;
class Renderable;
class SkeletonRenderable;

// A layer of a level. Owns its objects (children included), lists their components by class name
// and the objects by tag, destroys objects and deletes components only at the start of its next
// update, keeps the partitioning grid with the frame's active set, and collects the frame's debug
// lines in a batch of its own.
class Space : public GameObject
{
    VORLUNE_TYPE(Space, "GameObject")

public:
    static constexpr int32_t kDefaultGridX = 1500;
    static constexpr int32_t kDefaultGridY = 840;
    // Larger grid cells are refused: their corners would leave the 32-bit range.
    static constexpr int32_t kMaxGridSize = 1 << 24;
    // Half extents beyond which an object is too large for the grid (whatever the cell size).
    static constexpr int32_t kMaxHalfWidth = 1500;
    static constexpr int32_t kMaxHalfHeight = 840;
    // Vertices (and indices) of the line batch; a line is dropped once this many minus 2 are used.
    static constexpr int32_t kLineBatchSize = 48000;

    Space();
    ~Space() override;

    // Pending destroys, queued component deletions, the editor's transform refresh, the grid
    // outline and the active set.
    virtual void Update();
    virtual void EndFrame() {}
    // Deletes every object and the grid and empties the space.
    void Shutdown() override;
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;

    // --- objects -------------------------------------------------------------------------------
    // A new root object from the factory, named, in this space; not in the grid, not initialised.
    GameObject* CreateObject(const std::string& objectName);
    // Adopts an object as a root object: links, components, tags and the grid. Null, changing
    // nothing, when the space already holds it. Its children are not added.
    GameObject* AddObject(GameObject* object);
    // Takes ownership of an object listed only among all objects (a child read from a file).
    void AppendObject(GameObject* object);
    // Takes the object out without deleting it; its links to space, parent and children stay. An
    // object of another space is ignored.
    void RemoveObject(GameObject* object);
    // Deferred: the object goes at the start of the next Update. A second request, or an object of
    // another space, is ignored. It leaves the grid and the active sets at once.
    void DestroyObject(GameObject* object);
    void DestroyPendingObjects();
    void DeletePendingComponents();

    GameObject* FindObjectByName(const std::string& objectName) const;
    GameObject* FindObjectById(uint32_t uid) const;
    GameObject* FindObjectByIdAndName(uint32_t uid, const std::string& objectName) const;
    void CollectObjectsWithId(uint32_t uid, std::vector<GameObject*>& out) const;
    // Null when the tag has no entry (none is made); an emptied tag gives its empty list.
    std::vector<GameObject*>* FindObjectsByTag(const std::string& tag);
    const std::vector<GameObject*>& GetObjects() const { return mObjects; }
    // One of this space's objects (roots and children), not yet freed; false while it is emptied.
    bool HoldsObject(const GameObject* object) const;
    // The objects holding an AudioListener, in the order of all objects.
    std::vector<GameObject*> GetObjectsWithAudioListener() const;
    const std::vector<GameObject*>& GetRootObjects() const { return mRootObjects; }
    using ActiveEntry = std::pair<uint32_t, GameObject*>;
    // The objects near a camera this frame, by uid. What is changed through the map is seen by
    // the next GetActiveEntries.
    std::map<uint32_t, GameObject*>& GetActiveObjects()
    {
        mActiveEdited = true;
        return mActiveObjects;
    }
    const std::map<uint32_t, GameObject*>& GetActiveObjects() const { return mActiveObjects; }
    // The same set as a list in uid order, for the walks of every frame.
    const std::vector<ActiveEntry>& GetActiveEntries();
    const std::map<uint32_t, GameObject*>& GetAlwaysActiveObjects() const { return mAlwaysActiveObjects; }
    // Highest uid among the objects and their components, 4294967295 not counted; 0 when empty.
    uint32_t GetHighestId() const;
    int32_t GetOrder() const { return Order; }
    int32_t& GetOrder() { return Order; }
    bool IsPartitioningEnabled() const { return mSpacePartitioningEnabled; }

    // --- components by type ------------------------------------------------------------------
    // The list for the name; an empty entry is made when there is none.
    std::vector<IComp*>& GetComponentsByType(const std::string& typeName);
    // The components listed under a name (empty when none); makes no entry.
    const std::vector<IComp*>& GetComponents(const std::string& listName) const;
    // Lists the component under its current name (once) and returns it.
    IComp* AddComponent(IComp* component);
    // Unlists the component and queues it for deletion at the next Update; nothing when unlisted.
    void RemoveComponent(IComp* component);
    // The same, answering whether the component was listed.
    bool QueueComponentDeletion(IComp* component);
    void DeleteQueuedComponents();
    // Unlists the component without deleting it.
    void UnlistComponent(IComp* component);

    // --- tags ----------------------------------------------------------------------------------
    // Appends the object to the tag's list unless it is there (the entry is made when missing).
    void AddObjectToTag(const std::string& tag, GameObject* object);
    // Removes the first occurrence of the object from the tag's list.
    void RemoveObjectFromTag(const std::string& tag, GameObject* object);
    // The objects of a tag (empty when none); makes no entry.
    const std::vector<GameObject*>& GetObjectsWithTag(const std::string& tag) const;

    // --- references between objects -----------------------------------------------------------
    // The pointer at slot is to be set to this space's object with that uid and name.
    void AddPendingReference(GameObject** slot, uint32_t uid, const std::string& objectName);
    // Fills every recorded slot with the first matching object (or null), then forgets them.
    void ResolvePendingReferences();

    // --- editor searches (over this space) ------------------------------------------------------
    std::vector<GameObject*> FindObjectsByCollisionGroup(const char* groupName) const;
    std::vector<GameObject*> FindObjectsByArchetype(const char* archetypeName) const;
    // Appends the owner of every component listed under the name; returns how many.
    uint32_t GetComponentOwners(const std::string& typeName, std::vector<GameObject*>& out);
    // Appends every object once per collider it carries, in the order of all objects.
    void GetObjectsWithCollider(std::vector<GameObject*>& out) const;

    // --- grid and active set ---------------------------------------------------------------------
    // A new grid of one root cell [0, width) x [0, height). Sizes below 1 or above kMaxGridSize are
    // refused with a console line (the grid stays as it was).
    void RebuildGrid(int32_t width, int32_t height);
    // Frees every cell; every object leaves the cells first.
    void DeleteGrid();
    // Puts every object into the grid (grow-only: cells and maps only). Too large objects, and
    // those whose position is not finite or out of the grid's reach, go to the always-active set.
    void FillGrid(bool growOnly);
    // Records the object from the root by its grid position; out of reach: always active.
    void InsertIntoGrid(GameObject* object);
    // Moves the objects whose transform moved and rebuilds the active set around the cameras.
    void UpdateActiveObjects();
    // For every object of the active set, in its order, the object's first component named
    // "Renderable", "MaskRenderable", "ParticleEmitter", "ParticleClustersOwner" or
    // "SkeletonRenderable" is appended, when it is one of that class (a file may have given a
    // component of another class that name).
    void CollectActiveRenderables(std::vector<Renderable*>& out);
    void CollectActiveMaskRenderables(std::vector<MaskRenderable*>& out);
    void CollectActiveParticleEmitters(std::vector<ParticleEmitter*>& out);
    void CollectActiveParticleClusters(std::vector<ParticleClustersOwner*>& out);
    void CollectActiveSkeletons(std::vector<SkeletonRenderable*>& out);
    void CollectActiveColliders(std::vector<Collider*>& out);
    // Every transform's Update (filling the grid at the start of play).
    void UpdateTransforms();
    // Only the transforms that moved since they were last placed: what the frame's rebuild of the
    // active set needs, at a cost that does not grow with the objects standing still.
    void UpdateMovedTransforms();
    void NoteMovedTransform(TransformComponent* transform);
    void ForgetMovedTransform(TransformComponent* transform);
    void DrawGrid();
    // Custom grid when set, then Initialize of every listed component, names in ascending order.
    void InitializeComponents();
    // The editor's recomputation of every world transform, parents before children.
    void RefreshWorldTransforms();
    PartitionCell* GetGridRoot() const { return mGridRoot; }

    // --- debug lines ------------------------------------------------------------------------------
    void DrawDebugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour);
    void DrawDebugLine2D(const glm::vec2& from, const glm::vec2& to, const glm::vec4& colour);
    void DrawDebugCircle(const glm::vec3& centre, float radius, const glm::vec4& colour);
    void DrawDebugCircle(const glm::vec2& centre, float radius, const glm::vec4& colour);
    void DrawDebugBox(const glm::vec3& centre, int32_t width, int32_t height, const glm::vec4& colour,
                      float rotation = 0.0f);
    void DrawDebugBox(const glm::vec2& centre, int32_t width, int32_t height, const glm::vec4& colour);
    void DrawDebugVerticalLine(const glm::vec3& centre, int32_t length, const glm::vec4& colour);
    void DrawDebugVerticalLine(const glm::vec2& centre, int32_t length, const glm::vec4& colour);
    void DrawDebugHorizontalLine(const glm::vec3& centre, int32_t length, const glm::vec4& colour);
    // The fixed marker, 50 long, at depth 0.
    void DrawDebugHorizontalLine(const glm::vec2& centre, const glm::vec4& colour);
    // Draws the frame's lines through the given camera-to-projection matrix into the bound framebuffer.
    void DrawDebugLines(const glm::mat4& cameraToProjection);
    void ClearDebugLines();
    // Links the batch to "line.mesh" and sizes its storage; nothing once done. The constructor does
    // it when GL work is allowed; otherwise the scene calls it on the main thread once the load is
    // over, for each space of its awaiting list (lines drawn before are dropped). A space not
    // prepared by then is prepared by its first draw.
    void PrepareLineBatch();
    bool HasLineBatch() const { return mLineMesh != nullptr; }
    int32_t GetLineVertexCount() const { return mLineVertexCount; }
    const std::vector<MeshVertex>& GetLineVertices() const { return mLineVertices; }

    int32_t Order = 0;
    bool mSpacePartitioningEnabled = false;
    bool mCustomGridSize = false;
    int32_t mGridX = kDefaultGridX;
    int32_t mGridY = kDefaultGridY;

    std::vector<GameObject*> mObjects;
    std::vector<GameObject*> mRootObjects;
    std::map<std::string, std::vector<IComp*>> mComponentLists;
    std::vector<IComp*> mComponentsToDelete;
    std::map<std::string, std::vector<GameObject*>> mTaggedObjects;

private:
    struct PendingReference
    {
        GameObject** mSlot;
        uint32_t mUID;
        std::string mName;
    };

    bool AddLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour);
    void LeaveActiveSets(GameObject* object);
    // Makes the active set hold the gathered entries (sorted by uid, one per uid), in place.
    void SetActiveObjects(const std::vector<ActiveEntry>& sorted);
    // False when the object's position cannot be placed in the grid (not finite, out of reach).
    bool FitsGrid(const GameObject* object) const;
    // Empties the list of moved transforms, telling each it is no longer listed.
    void ReleaseMovedTransforms();
    void EraseObject(GameObject* object);

    std::vector<PendingReference> mPendingReferences;
    std::deque<GameObject*> mPendingDestroys;
    std::unordered_set<GameObject*> mQueuedForDestroy;
    PartitionCell* mGridRoot = nullptr;
    std::vector<PartitionCell*> mActiveCells;
    // The rebuild of the active set: the gathered objects, one sorted run per cell (and one of the
    // always-active objects), sorted stably by uid; the nodes the set gave up are reused, so a
    // rebuild allocates nothing once the set has had its size.
    std::vector<ActiveEntry> mGathered;
    std::map<uint32_t, GameObject*> mActiveObjects;
    // The active set as a list; stale while mActiveEdited, when the map may have been changed.
    std::vector<ActiveEntry> mActiveEntries;
    bool mActiveEdited = false;
    std::map<uint32_t, GameObject*> mAlwaysActiveObjects;
    // What the last gather read: its cells and the grid's count of edits then. Stale once the
    // always-active set or the grid itself has changed.
    std::vector<PartitionCell*> mGatheredCells;
    uint64_t mGatheredEdits = 0;
    bool mGatherStale = true;
    std::vector<ActiveEntry> mSortScratch;
    std::vector<std::map<uint32_t, GameObject*>::node_type> mSpareActiveNodes;
    Mesh* mLineMesh = nullptr; // the render manager's "line.mesh"; not owned
    int32_t mLineVertexCount = 0;
    std::vector<MeshVertex> mLineVertices;
    std::vector<uint32_t> mLineIndices;
    bool mListedAsAwaiting = false; // entered in the scene's list of spaces awaiting their batch
    bool mTearingDown = false;      // inside Shutdown, which empties every list at its end
    std::vector<TransformComponent*> mMovedTransforms; // in the order they moved
    std::vector<TransformComponent*> mMovedScratch;
    // The moved transforms placed with the pool's help; what each would do is mPlacements'.
    void PlaceMovedShared(const std::vector<TransformComponent*>& moved);
    std::vector<TransformComponent::GridPlace> mPlacements;
    // The list each component was entered in, so a component renamed afterwards (a file's "name")
    // is still found and removed.
    // (The lists are map nodes, which never move; both maps are emptied together.)
    std::unordered_map<IComp*, std::vector<IComp*>*> mListedUnder;
};

// Sort order of the render manager's space list: ascending Order.
bool CompareSpaceOrder(const Space* a, const Space* b);
// Drops the entries of a system's map (space uid to that space's list of typeName) that point at
// the space's own list: the space is going and its lists with it.
void EraseListsOfSpace(std::map<uint32_t, std::vector<IComp*>*>& bySpace, const Space& space, const std::string& typeName);

// Queues a spawned object for destruction only when the space still holds it: a space being
// emptied has let go of (and may have freed) everything, and an object destroyed before is gone
// from its list. The pointer is null afterwards, so a second call does nothing.
void DestroyHeldObject(Space* space, GameObject*& object);
