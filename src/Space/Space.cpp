/*
 * Holds the objects of one space of a level and keeps the lists that find them: by component type,
 * by tag, by grid cell and by activity. Objects enter by creation or loading and get their cells
 * when the grid is filled. Update then frees what was queued for destruction, refiles moved
 * transforms and regathers the active set from the cells the cameras cover; the collect methods
 * read that set. Destruction is put off: an object leaves the active set when it is queued, but is
 * freed only by Update. Debug lines gather in a batch per space and are drawn through one shared
 * mesh.
 */
#include "Space/Space.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include <GL/glew.h>
#include <nlohmann/json.hpp>

#include "Audio/AudioListener.h"
#include "Core/Factory.h"
#include "Core/IComp.h"
#include "Editor/Editor.h"
#include "Editor/Menus.h"
#include "Engine/Console.h"
#include "Engine/Settings.h"
#include "Engine/ThreadPool.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/GLThread.h"
#include "Graphics/MaskRenderable.h"
#include "Graphics/Mesh.h"
#include "Graphics/ParticleClustersOwner.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Shader.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Physics/CollisionSystem.h"
#include "Physics/PhysicSystem.h"
#include "Physics/CollisionTable.h"
#include "Space/PartitionCell.h"
#include "Space/Scene.h"
#include "Platform/JsonFile.h"

namespace
{
constexpr float kLineDepth = 19.0f;
constexpr float kCircleStep = 0.31415927f;
constexpr float kCircleEnd = 6.597345f;
constexpr int32_t kMarkerLength = 50;
// Smallest view width whose own rectangle is the camera box; otherwise the fixed half extents.
constexpr float kMinCameraBoxWidth = 1280.0f;
constexpr float kCameraHalfWidth = 640.0f;
constexpr float kCameraHalfHeight = 360.0f;
constexpr const char* kLineMeshName = "line.mesh";
constexpr const char* kLineShaderName = "line.shader";

template <class T>
void EraseFirst(std::vector<T*>& list, T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

// Sorts by uid, keeping the order of equal uids: by bytes, lowest first (a byte every uid shares
// is skipped). The active set's thousands of entries take a few passes where merging the cells'
// runs took one for every doubling of the run length.
void StableSortByUid(std::vector<std::pair<uint32_t, GameObject*>>& entries,
                     std::vector<std::pair<uint32_t, GameObject*>>& scratch)
{
    if (entries.empty())
        return;
    // All four byte counts are taken in one walk. They stay right for every later pass, since a
    // pass reorders the entries but changes no uid.
    std::array<std::array<uint32_t, 256>, 4> counts{};
    for (const auto& entry : entries)
        for (uint32_t b = 0; b < 4; ++b)
            ++counts[b][(entry.first >> (8 * b)) & 0xFFu];
    scratch.resize(entries.size());
    for (uint32_t b = 0; b < 4; ++b)
    {
        std::array<uint32_t, 256>& count = counts[b];
        // If all entries share this byte, the front one has it too and its count equals the size,
        // so looking at one entry is enough.
        if (count[(entries.front().first >> (8 * b)) & 0xFFu] == entries.size())
            continue;
        // Turns counts into the first position of each byte value. With uids 0x0102, 0x0003 and
        // 0x0101, the low bytes 1, 2 and 3 get positions 0, 1 and 2, giving 0x0101, 0x0102,
        // 0x0003; the next byte's pass then gives 0x0003, 0x0101, 0x0102.
        uint32_t sum = 0;
        for (uint32_t& c : count)
        {
            const uint32_t n = c;
            c = sum;
            sum += n;
        }
        // Walked front to back with the position raised after each use, which keeps entries with
        // an equal byte in their earlier order. Later passes rely on this, and so does the caller,
        // for whom the first entry of a uid must stay first.
        for (const auto& entry : entries)
            scratch[count[(entry.first >> (8 * b)) & 0xFFu]++] = entry;
        entries.swap(scratch);
    }
}

// A float corner of the camera box as a grid coordinate, kept inside the 32-bit range.
int32_t BoxCoordinate(float value)
{
    // Just below 2^31 (2147483648), from where on the cast to int32_t is undefined. The clamp does
    // not catch a NaN, hence its own test.
    constexpr float kLimit = 2.0e9f;
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -kLimit, kLimit));
}
} // namespace

bool CompareSpaceOrder(const Space* a, const Space* b)
{
    return a->Order < b->Order;
}

// Starts with a grid of the default cell size and no objects. The line batch needs a GL mesh, so
// while GL work is put off the space lists itself with the scene instead; mListedAsAwaiting tells
// the destructor to take that entry out again.
Space::Space()
{
    name = "Space";
    UnsubscribeFromArchetype();
    RebuildGrid(kDefaultGridX, kDefaultGridY);
    if (Menus::Instance()->mGLWorkAllowed)
        PrepareLineBatch();
    else
    {
        mListedAsAwaiting = true;
        Scene::Instance()->mSpacesAwaitingLineMesh.push_back(this);
    }
}

Space::~Space()
{
    if (mListedAsAwaiting && Scene::Exists())
        EraseFirst(Scene::Instance()->mSpacesAwaitingLineMesh, this);
    // A space deleted without its Shutdown still frees what it owns. Children are listed among all
    // objects, so each object is deleted exactly once.
    std::vector<GameObject*> objects;
    // Emptied before any object is deleted, so code reached from a destructor finds no half-freed
    // objects here, and DeleteGrid below, which walks mObjects to clear their cell lists, does not
    // touch freed ones.
    objects.swap(mObjects);
    mRootObjects.clear();
    mActiveObjects.clear();
    mActiveEdited = true;
    mAlwaysActiveObjects.clear();
    mGatherStale = true;
    ReleaseMovedTransforms();
    for (GameObject* object : objects)
    {
        Editor::ForgetObject(object);
        delete object;
    }
    DeleteGrid();
    DeleteQueuedComponents();
}

// --- life cycle -----------------------------------------------------------------------------------

void Space::Update()
{
    // Destruction comes first, so neither the transform refresh nor the active set below meets an
    // object that is about to be freed. Components queued by the shutdowns it runs are deleted
    // right after, in the same update.
    DestroyPendingObjects();
    DeletePendingComponents();
    const Settings* settings = Settings::Instance();
    if (settings->mInEditor)
        RefreshWorldTransforms();
    if (settings->mSpacePartitioning)
    {
        if (settings->mDrawPartitions)
            DrawGrid();
        UpdateActiveObjects();
    }
}

void Space::Shutdown()
{
    // Contacts among objects that all go now end without callbacks.
    if (CollisionSystem::Exists())
        CollisionSystem::Instance()->ForgetSpace(this);
    if (PhysicSystem::Exists())
        PhysicSystem::Instance()->ForgetSpace(this);
    std::vector<GameObject*> objects;
    objects.swap(mObjects);
    mRootObjects.clear();
    mActiveObjects.clear();
    mActiveEdited = true;
    mAlwaysActiveObjects.clear();
    mGatherStale = true;
    // These objects are all deleted below; left queued, they would be shut down and deleted a
    // second time by the next Update.
    mPendingDestroys.clear();
    mQueuedForDestroy.clear();
    // Every list goes below: the objects' shutdowns need not take themselves out one by one, which
    // would cost the whole list for each of them.
    mTearingDown = true;
    ReleaseMovedTransforms();
    for (GameObject* object : objects)
    {
        object->Shutdown();
        Editor::ForgetObject(object);
        delete object;
    }
    mTearingDown = false;
    mComponentLists.clear();
    mListedUnder.clear();
    mTaggedObjects.clear();
    DeleteGrid();
}

void Space::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["Order"] = Order;
    j["mSpacePartitioningEnabled"] = mSpacePartitioningEnabled;
    j["mCustomGridSize"] = mCustomGridSize;
    j["mGridX"] = mGridX;
    j["mGridY"] = mGridY;
    if (mObjects.empty())
        return;
    // Starts as null and becomes an array at the first push_back. If no root is serializable,
    // "objects" is written as null, which FromJson passes over because it is not an array.
    nlohmann::json list = nullptr;
    for (const GameObject* object : mRootObjects)
    {
        if (!object->mSerializable)
            continue;
        nlohmann::json entry = nlohmann::json::object();
        object->ToJson(entry);
        entry["_type"] = object->GetType()->name;
        list.push_back(std::move(entry));
    }
    j["objects"] = std::move(list);
}

void Space::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    if (!j.is_object())
        return;
    if (auto it = j.find("Order"); it != j.end())
        JsonFile::ReadInt32(*it, Order, "Space \"" + name + "\" Order");
    if (auto it = j.find("mSpacePartitioningEnabled"); it != j.end())
        mSpacePartitioningEnabled = it->get<bool>();
    if (auto it = j.find("mCustomGridSize"); it != j.end())
        mCustomGridSize = it->get<bool>();
    // Read into copies so that the pair is taken or refused as a whole: a file with 0 by 50
    // changes neither value. Nothing is rebuilt here; InitializeComponents builds the grid from
    // these values when mCustomGridSize is set.
    int32_t gridX = mGridX, gridY = mGridY;
    if (auto it = j.find("mGridX"); it != j.end())
        JsonFile::ReadInt32(*it, gridX, "Space \"" + name + "\" mGridX");
    if (auto it = j.find("mGridY"); it != j.end())
        JsonFile::ReadInt32(*it, gridY, "Space \"" + name + "\" mGridY");
    if (gridX < 1 || gridY < 1 || gridX > kMaxGridSize || gridY > kMaxGridSize)
        Console::Instance()->Print("Space \"%s\": grid size %d by %d refused, keeping %d by %d\n", name.c_str(), gridX,
                                   gridY, mGridX, mGridY);
    else
    {
        mGridX = gridX;
        mGridY = gridY;
    }
    if (auto it = j.find("objects"); it != j.end() && it->is_array())
    {
        // Grown once: a level's thousands of objects would otherwise regrow these lists many times.
        mObjects.reserve(mObjects.size() + it->size());
        mRootObjects.reserve(mRootObjects.size() + it->size());
        for (const nlohmann::json& entry : *it)
        {
            if (!entry.is_object())
                continue;
            auto objectName = entry.find("name");
            if (objectName == entry.end())
                continue;
            GameObject* object = CreateObject(objectName->get<std::string>());
            object->FromJson(entry);
        }
    }
    // Last, because a reference may name an object that comes later in the file; resolved earlier,
    // it would be set to null.
    ResolvePendingReferences();
}

// --- objects ------------------------------------------------------------------------------------

GameObject* Space::CreateObject(const std::string& objectName)
{
    GameObject* object = Factory::Instance()->Create<GameObject>();
    object->SetSpace(this);
    object->SetName(objectName);
    object->mSpaceId = static_cast<int32_t>(mUID);
    mRootObjects.push_back(object);
    mObjects.push_back(object);
    return object;
}

// Takes in an object made elsewhere and registers its components, tags and grid place, none of
// which CreateObject does. Null or an object already held gives null, so a caller can tell that
// nothing was added.
GameObject* Space::AddObject(GameObject* object)
{
    if (!object || std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end())
        return nullptr;
    object->SetSpace(this);
    object->mSpaceId = static_cast<int32_t>(mUID);
    for (IComp* component : object->GetComponents())
        object->RegisterComponentWithSpace(component);
    for (const std::string& tag : object->mTags)
        AddObjectToTag(tag, object);
    InsertIntoGrid(object);
    if (std::find(mRootObjects.begin(), mRootObjects.end(), object) == mRootObjects.end())
        mRootObjects.push_back(object);
    mObjects.push_back(object);
    return object;
}

void Space::AppendObject(GameObject* object)
{
    if (!object || std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end())
        return;
    object->SetSpace(this);
    object->mSpaceId = static_cast<int32_t>(mUID);
    mObjects.push_back(object);
}

void Space::EraseObject(GameObject* object)
{
    EraseFirst(mObjects, object);
    EraseFirst(mRootObjects, object);
}

// Matched by uid and by address, since another object with the same uid may hold the entry. Both
// marks are set even if nothing was found: mActiveEdited makes GetActiveEntries copy the map anew,
// mGatherStale makes UpdateActiveObjects gather again.
void Space::LeaveActiveSets(GameObject* object)
{
    mActiveEdited = true;
    mGatherStale = true;
    for (auto* set : {&mActiveObjects, &mAlwaysActiveObjects})
    {
        auto it = set->find(object->mUID);
        if (it != set->end() && it->second == object)
            set->erase(it);
    }
}

// Undoes AddObject: the object leaves the space's lists but is not deleted, so it is the caller's
// to keep or free.
void Space::RemoveObject(GameObject* object)
{
    // An object of another space would lose its place in that space's grid.
    if (!object || object->GetSpace() != this)
        return;
    for (IComp* component : object->GetComponents())
        UnlistComponent(component);
    for (const std::string& tag : object->mTags)
        RemoveObjectFromTag(tag, object);
    object->LeavePartitionCells();
    LeaveActiveSets(object);
    EraseObject(object);
    // A removed object is no longer this space's to destroy.
    if (mQueuedForDestroy.erase(object))
        mPendingDestroys.erase(std::find(mPendingDestroys.begin(), mPendingDestroys.end(), object));
}

void Space::DestroyObject(GameObject* object)
{
    // The insert doubles as the test for an earlier request, so an object asked for twice is
    // queued once.
    if (!object || object->GetSpace() != this || !mQueuedForDestroy.insert(object).second)
        return;
    object->mDeleted = true;
    mPendingDestroys.push_back(object);
    object->LeavePartitionCells();
    // Nothing that reads the active set may meet the object once it is freed.
    LeaveActiveSets(object);
}

void Space::DestroyPendingObjects()
{
    if (mPendingDestroys.empty())
        return;
    std::vector<GameObject*> destroyed;
    destroyed.reserve(mPendingDestroys.size());
    // Shutdowns may queue further objects; the loop takes those too. mQueuedForDestroy is emptied
    // only after it, so an object already handled that is asked for again is not queued a second
    // time and deleted twice.
    while (!mPendingDestroys.empty())
    {
        GameObject* object = mPendingDestroys.front();
        mPendingDestroys.pop_front();
        object->SetEnabled(false);
        object->Shutdown();
        LeaveActiveSets(object);
        EraseFirst(mRootObjects, object);
        // A copy, because the reparenting below may change the object's own child list. The
        // children outlive it: with A holding B and B holding C, destroying B makes C a child of
        // A, while destroying A, which has no parent, makes B a root.
        std::vector<GameObject*> children = object->GetChildren();
        if (GameObject* parent = object->GetParent())
        {
            parent->RemoveChild(object);
            for (GameObject* child : children)
                parent->AddChild(child);
        }
        else
            for (GameObject* child : children)
            {
                child->SetParent(nullptr);
                mRootObjects.push_back(child);
                if (auto* transform = child->GetComponent<TransformComponent>())
                    transform->SetParent(nullptr);
            }
        object->mChildren.clear();
        destroyed.push_back(object);
    }
    mQueuedForDestroy.clear();
    // Freed only once no list of the space still holds them, so nothing met during the shutdowns
    // above can reach a freed object.
    std::unordered_set<GameObject*> gone(destroyed.begin(), destroyed.end());
    mObjects.erase(std::remove_if(mObjects.begin(), mObjects.end(), [&](GameObject* o) { return gone.count(o) > 0; }),
                   mObjects.end());
    for (GameObject* object : destroyed)
    {
        Editor::ForgetObject(object);
        delete object;
    }
}

void Space::DeletePendingComponents()
{
    DeleteQueuedComponents();
}

// Compares addresses and never reads the object, so the pointer may be one whose object is already
// gone. DestroyHeldObject relies on this.
bool Space::HoldsObject(const GameObject* object) const
{
    return object && std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

// The caller's pointer is cleared in every case, also when the space does not hold the object and
// nothing is destroyed.
void DestroyHeldObject(Space* space, GameObject*& object)
{
    GameObject* held = object;
    object = nullptr;
    if (space && space->HoldsObject(held))
        space->DestroyObject(held);
}

GameObject* Space::FindObjectByName(const std::string& objectName) const
{
    for (GameObject* object : mObjects)
        if (object->GetName() == objectName)
            return object;
    return nullptr;
}

GameObject* Space::FindObjectById(uint32_t uid) const
{
    for (GameObject* object : mObjects)
        if (object->GetUID() == uid)
            return object;
    return nullptr;
}

GameObject* Space::FindObjectByIdAndName(uint32_t uid, const std::string& objectName) const
{
    for (GameObject* object : mObjects)
        if (object->GetUID() == uid && object->GetName() == objectName)
            return object;
    return nullptr;
}

void Space::CollectObjectsWithId(uint32_t uid, std::vector<GameObject*>& out) const
{
    for (GameObject* object : mObjects)
        if (object->GetUID() == uid)
            out.push_back(object);
}

// Null when the map has no entry for the tag. RemoveObjectFromTag leaves an emptied list in place,
// so the result may also point to an empty vector.
std::vector<GameObject*>* Space::FindObjectsByTag(const std::string& tag)
{
    auto it = mTaggedObjects.find(tag);
    return it == mTaggedObjects.end() ? nullptr : &it->second;
}

uint32_t Space::GetHighestId() const
{
    // Covers component uids as well as object uids, and passes over kNoUID so that an object
    // without an id does not raise the result. An empty space gives 0.
    uint32_t highest = 0;
    for (GameObject* object : mObjects)
    {
        if (object->mUID != kNoUID)
            highest = std::max(highest, object->mUID);
        highest = std::max(highest, object->GetHighestComponentUid());
    }
    return highest;
}

// --- components by type ---------------------------------------------------------------------------

std::vector<IComp*>& Space::GetComponentsByType(const std::string& typeName)
{
    return mComponentLists[typeName];
}

const std::vector<IComp*>& Space::GetComponents(const std::string& listName) const
{
    static const std::vector<IComp*> kNone;
    auto it = mComponentLists.find(listName);
    return it == mComponentLists.end() ? kNone : it->second;
}

IComp* Space::AddComponent(IComp* component)
{
    // Listed once: a second listing would initialise and update it twice.
    if (!component || mListedUnder.count(component))
        return component;
    // Filed under the name it has now, and the list's address is remembered, so UnlistComponent
    // finds it even if the name changes later. Entries of mComponentLists must therefore not be
    // erased while components are listed in them.
    std::vector<IComp*>& list = mComponentLists[component->GetName()];
    list.push_back(component);
    mListedUnder[component] = &list;
    return component;
}

void Space::UnlistComponent(IComp* component)
{
    auto listed = mListedUnder.find(component);
    if (listed == mListedUnder.end())
        return;
    if (!mTearingDown)
        EraseFirst(*listed->second, component);
    // A transform leaving the space is no longer looked at as moved: its object may go first.
    if (auto transforms = mComponentLists.find("TransformComponent");
        transforms != mComponentLists.end() && listed->second == &transforms->second)
        if (auto* transform = dynamic_cast<TransformComponent*>(component); transform && transform->mListedAsMovedIn)
        {
            // The transform may have been listed by another space, so the one it names is asked,
            // not this one.
            transform->mListedAsMovedIn->ForgetMovedTransform(transform);
            transform->mListedAsMovedIn = nullptr;
        }
    mListedUnder.erase(listed);
}

// Taken out of the lists now and freed later, so code still running in the component can finish. A
// second request finds it unlisted and answers false, so it cannot be queued twice.
bool Space::QueueComponentDeletion(IComp* component)
{
    if (!mListedUnder.count(component))
        return false;
    UnlistComponent(component);
    mComponentsToDelete.push_back(component);
    return true;
}

void Space::RemoveComponent(IComp* component)
{
    QueueComponentDeletion(component);
}

void Space::DeleteQueuedComponents()
{
    // Swapped out first: components queued by the destructors run here go to the emptied list and
    // wait for the next call, instead of growing the vector being walked.
    std::vector<IComp*> queued;
    queued.swap(mComponentsToDelete);
    for (IComp* component : queued)
        delete component;
}

// --- tags -------------------------------------------------------------------------------------------

void Space::AddObjectToTag(const std::string& tag, GameObject* object)
{
    std::vector<GameObject*>& list = mTaggedObjects[tag];
    if (std::find(list.begin(), list.end(), object) == list.end())
        list.push_back(object);
}

void Space::RemoveObjectFromTag(const std::string& tag, GameObject* object)
{
    if (mTearingDown)
        return;
    EraseFirst(mTaggedObjects[tag], object);
}

const std::vector<GameObject*>& Space::GetObjectsWithTag(const std::string& tag) const
{
    static const std::vector<GameObject*> kNone;
    auto it = mTaggedObjects.find(tag);
    return it == mTaggedObjects.end() ? kNone : it->second;
}

// --- references -----------------------------------------------------------------------------------

void Space::AddPendingReference(GameObject** slot, uint32_t uid, const std::string& objectName)
{
    if (!slot)
    {
        ReportAssertion("pObj != nullptr", __FILE__, __LINE__);
        return;
    }
    // Only the slot's address is kept, so the slot must still exist when ResolvePendingReferences
    // writes to it.
    mPendingReferences.push_back({slot, uid, objectName});
}

void Space::ResolvePendingReferences()
{
    // Uid and name must both match. Without a match the slot is set to null, whatever it held
    // before.
    for (const PendingReference& reference : mPendingReferences)
        *reference.mSlot = FindObjectByIdAndName(reference.mUID, reference.mName);
    mPendingReferences.clear();
}

// --- editor searches ------------------------------------------------------------------------------

std::vector<GameObject*> Space::FindObjectsByCollisionGroup(const char* groupName) const
{
    std::vector<GameObject*> found;
    if (!groupName)
        return found;
    const std::map<int32_t, std::string> groups = CollisionTable::Instance()->mGroupNames;
    for (GameObject* object : mObjects)
    {
        const Collider* collider = object->GetComponent<Collider>();
        if (!collider)
            continue;
        auto group = groups.find(collider->TypeOfObject);
        const std::string& name = group == groups.end() ? std::string() : group->second;
        if (name == groupName)
            found.push_back(object);
    }
    return found;
}

std::vector<GameObject*> Space::FindObjectsByArchetype(const char* archetypeName) const
{
    std::vector<GameObject*> found;
    if (!archetypeName)
        return found;
    for (GameObject* object : mObjects)
        if (object->GetArchetypeName() == archetypeName)
            found.push_back(object);
    return found;
}

// An object is added once for each collider, so one with two colliders appears twice.
void Space::GetObjectsWithCollider(std::vector<GameObject*>& out) const
{
    for (GameObject* object : mObjects)
        for (IComp* component : object->GetComponents())
            if (dynamic_cast<Collider*>(component))
                out.push_back(object);
}

uint32_t Space::GetComponentOwners(const std::string& typeName, std::vector<GameObject*>& out)
{
    uint32_t count = 0;
    for (IComp* component : GetComponentsByType(typeName))
    {
        out.push_back(component->GetOwner());
        ++count;
    }
    return count;
}

// --- grid and active set --------------------------------------------------------------------------

void Space::RebuildGrid(int32_t width, int32_t height)
{
    // A refusal keeps the grid there is. A new grid is empty, and the objects' cell lists were
    // cleared with the old one, so they have to be filed again, as FillGrid does.
    if (width < 1 || height < 1 || width > kMaxGridSize || height > kMaxGridSize)
    {
        Console::Instance()->Print("Space \"%s\": grid cells of %d by %d refused\n", name.c_str(), width, height);
        return;
    }
    DeleteGrid();
    mGridRoot = new PartitionCell(GridPoint(0, 0), GridPoint(width, height));
    mGridRoot->mRoot = mGridRoot;
    mGatherStale = true;
}

void Space::DeleteGrid()
{
    if (!mGridRoot)
        return;
    // No object may keep listing a freed cell.
    for (GameObject* object : mObjects)
        object->mPartitionCells.clear();
    // mGatheredCells may still name freed cells. Their addresses are only compared, and
    // mGatherStale makes the next update gather whatever the comparison says.
    mActiveCells.clear();
    PartitionCell::DeleteGrid(mGridRoot);
    mGridRoot = nullptr;
    mGatherStale = true;
}

// Tells whether the places the object would be filed at lie within the grid's reach: its own and,
// with a collider offset, the collider's centre too. The position is tested first, since an
// infinite or NaN one has no meaningful integer grid coordinate.
bool Space::FitsGrid(const GameObject* object) const
{
    if (!mGridRoot)
        return false;
    if (const auto* transform = object->GetComponent<TransformComponent>())
    {
        const glm::vec3& position = transform->GetWorldPosition();
        if (!std::isfinite(position.x) || !std::isfinite(position.y))
            return false;
    }
    if (!PartitionCell::InReach(mGridRoot, object->mGridX, object->mGridY))
        return false;
    return !object->mColliderOffset ||
           PartitionCell::InReach(mGridRoot, object->mColliderCenterX, object->mColliderCenterY);
}

// Files the space's objects after bringing the transforms up to date, since the placement reads
// the objects' grid coordinates. Objects too large or out of reach go to the always-active map
// instead. With growOnly set an object out of reach is not reported, so a growing pass followed by
// a normal one prints its line once.
void Space::FillGrid(bool growOnly)
{
    UpdateTransforms();
    if (!mGridRoot)
        return;
    for (GameObject* object : mObjects)
    {
        if (object->mHalfWidth > kMaxHalfWidth || object->mHalfHeight > kMaxHalfHeight)
        {
            mAlwaysActiveObjects[object->mUID] = object;
            mGatherStale = true;
            continue;
        }
        if (!FitsGrid(object))
        {
            if (!growOnly)
                Console::Instance()->Print("Space \"%s\": object \"%s\" lies beyond the grid; it is always active\n",
                                           name.c_str(), object->GetName().c_str());
            mAlwaysActiveObjects[object->mUID] = object;
            mGatherStale = true;
            continue;
        }
        PartitionCell::InsertObject(mGridRoot, object, growOnly, false);
        if (object->mColliderOffset)
            PartitionCell::InsertObject(mGridRoot, object, growOnly, true);
    }
}

void Space::InsertIntoGrid(GameObject* object)
{
    if (!object || !mGridRoot)
        return;
    if (!FitsGrid(object))
    {
        mAlwaysActiveObjects[object->mUID] = object;
        mGatherStale = true;
        return;
    }
    PartitionCell::InsertObject(mGridRoot, object, false, false);
}

void Space::UpdateTransforms()
{
    // Copied: a transform's update may move its object between cells, which touches no list here,
    // but gameplay reached from it could add components.
    const std::vector<IComp*> transforms = GetComponents("TransformComponent");
    for (IComp* transform : transforms)
        transform->Update();
}

void Space::NoteMovedTransform(TransformComponent* transform)
{
    // The caller sets the transform's mListedAsMovedIn to this space along with it, as ListAgain
    // does. The link and the list entry go together: a transform deleted while still listed would
    // leave a dangling pointer here.
    mMovedTransforms.push_back(transform);
}

void Space::ForgetMovedTransform(TransformComponent* transform)
{
    EraseFirst(mMovedTransforms, transform);
}

void Space::ReleaseMovedTransforms()
{
    for (TransformComponent* transform : mMovedTransforms)
        transform->mListedAsMovedIn = nullptr;
    mMovedTransforms.clear();
}

namespace
{
// What placing moved[i] reads, the transform and then its object, asked for a few ahead.
void AskAhead(const std::vector<TransformComponent*>& moved, size_t i, size_t end)
{
    // At step 0 transform 8 is fetched, at step 4 it is read for its owner, which is fetched in
    // turn, and at step 8 both are used. The prefetches change only timing, but GetOwner does read
    // the transform, so every listed pointer has to be valid.
    if (i + 8 < end)
        __builtin_prefetch(moved[i + 8]);
    if (i + 4 < end)
        if (const GameObject* owner = moved[i + 4]->GetOwner())
            __builtin_prefetch(owner);
}

// Not placed yet (no cells, deleted): looked at again in the next update.
void ListAgain(TransformComponent* transform)
{
    // Goes to the owner's present space, which need not be the one walking the list. A transform
    // without owner or space is dropped.
    GameObject* owner = transform->GetOwner();
    if (!owner || !owner->GetSpace())
        return;
    transform->mListedAsMovedIn = owner->GetSpace();
    transform->mListedAsMovedIn->NoteMovedTransform(transform);
}
} // namespace

void Space::UpdateMovedTransforms()
{
    // Nothing moves between cells while the space's own partitioning is off; the list waits.
    if (!mSpacePartitioningEnabled || mMovedTransforms.empty())
        return;
    // Swapped with a list kept for it, so neither is grown again every frame.
    std::vector<TransformComponent*>& moved = mMovedScratch;
    moved.clear();
    moved.swap(mMovedTransforms);
    const size_t count = moved.size();
    if (CollisionSystem::Exists() && CollisionSystem::Instance()->Shares(static_cast<uint32_t>(count)))
    {
        PlaceMovedShared(moved);
        return;
    }
    // One walk: placing a transform moves no other, so none is listed again before its turn.
    for (size_t i = 0; i < count; ++i)
    {
        AskAhead(moved, i, count);
        TransformComponent* transform = moved[i];
        // Cleared before the placement, because the transform is no longer in mMovedTransforms and
        // a later move has to be able to list it again.
        transform->mListedAsMovedIn = nullptr;
        if (!transform->UpdateGridPlace())
            ListAgain(transform);
    }
}

void Space::PlaceMovedShared(const std::vector<TransformComponent*>& moved)
{
    // Where each transform would go is found on the pool, reading only (each transform is listed
    // once: its own flag is the one write). The placements are then taken here in list order.
    // Filing an object anew changes only its own cells: a later transform of the same object
    // (rare) is placed here from the start.
    const uint32_t count = static_cast<uint32_t>(moved.size());
    mPlacements.resize(count);
    auto find = [this, &moved](uint32_t begin, uint32_t end, uint32_t, uint32_t) {
        for (uint32_t i = begin; i < end; ++i)
        {
            AskAhead(moved, i, end);
            moved[i]->mListedAsMovedIn = nullptr;
            mPlacements[i] = moved[i]->FindGridPlace();
        }
    };
    // With 3 workers this asks for 4 * (3 + 1) = 16 chunks, more than there are threads, so that
    // uneven chunks even out.
    const uint32_t helpers = static_cast<uint32_t>(ThreadPool::Instance()->WorkerCount());
    ThreadPool::Instance()->ShareChunks(count, 4 * (helpers + 1), helpers, find);
    static uint32_t walks = 0;
    // Numbers this walk, across all spaces, so marks left by earlier ones do not match. Zero is
    // passed over when the counter wraps from 4294967295, so an object whose mark is 0 never
    // counts as placed in this walk.
    const uint32_t walk = ++walks == 0 ? ++walks : walks;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (i + 8 < count && mPlacements[i + 8].mOwner)
            __builtin_prefetch(mPlacements[i + 8].mOwner);
        TransformComponent* transform = moved[i];
        const TransformComponent::GridPlace& place = mPlacements[i];
        GameObject* owner = place.mOwner;
        bool placed;
        // The place found on the pool was worked out before this walk filed the owner anew, so for
        // a second transform of that object it is out of date and is found again here.
        if (owner && owner->mPlacedAgainIn == walk)
            placed = transform->UpdateGridPlace();
        else
        {
            placed = TransformComponent::TakeGridPlace(place);
            if (place.mOutside)
                owner->mPlacedAgainIn = walk;
        }
        if (!placed)
            ListAgain(transform);
    }
}

void Space::UpdateActiveObjects()
{
    UpdateMovedTransforms();
    for (PartitionCell* cell : mActiveCells)
        cell->mActive = false;
    mActiveCells.clear();
    for (IComp* component : GetComponents("CameraComponent"))
    {
        auto* camera = dynamic_cast<CameraComponent*>(component);
        GameObject* owner = camera ? camera->GetOwner() : nullptr;
        if (!owner || !mGridRoot)
            continue;
        const float x = static_cast<float>(owner->mGridX), y = static_cast<float>(owner->mGridY);
        const glm::vec2 view = camera->GetCamera().GetSize();
        float halfWidth = kCameraHalfWidth, halfHeight = kCameraHalfHeight;
        // A view of 1920 by 1080 with the owner at (100, 0) gives half extents 960 and 540, so the
        // box runs from (-860, -540) to (1060, 540). A NaN width fails the comparison and takes
        // the fixed extents.
        if (view.x >= kMinCameraBoxWidth)
        {
            halfWidth = view.x * 0.5f;
            halfHeight = view.y * 0.5f;
        }
        if (!std::isfinite(halfWidth) || !std::isfinite(halfHeight))
            continue;
        const glm::ivec2 a(BoxCoordinate(x - halfWidth), BoxCoordinate(y - halfHeight));
        const glm::ivec2 b(BoxCoordinate(x + halfWidth), BoxCoordinate(y + halfHeight));
        PartitionCell::CollectActiveCells(mGridRoot, a, b, mActiveCells);
    }

    // Nothing the set is gathered from has changed: it stays as it is.
    const uint64_t edits = mGridRoot ? mGridRoot->mEdits : 0;
    // The edit count alone would not do: a rebuilt grid has a new root, whose count may equal the
    // old one, and the always-active map is not in the grid at all. mGatherStale covers both.
    if (!mGatherStale && !mActiveEdited && edits == mGatheredEdits && mActiveCells == mGatheredCells)
        return;
    mGatherStale = false;
    mGatheredEdits = edits;
    mGatheredCells = mActiveCells;

    // Every cell's map is sorted by uid, and so are the always-active objects: the set is these
    // runs sorted by uid, stably, where the first entry gathered for a uid is the one kept.
    mGathered.clear();
    // An object in several cells is gathered several times. From (5, A), (9, B), (5, A), (7, C)
    // the sort makes (5, A), (5, A), (7, C), (9, B), and unique leaves A, C, B. Cells come before
    // the always-active objects, so a cell's entry wins for a shared uid.
    for (const PartitionCell* cell : mActiveCells)
        for (const auto& entry : *cell->mObjects)
            mGathered.emplace_back(entry.first, entry.second);
    for (const auto& entry : mAlwaysActiveObjects)
        mGathered.emplace_back(entry.first, entry.second);
    auto byUid = [](const ActiveEntry& x, const ActiveEntry& y) { return x.first < y.first; };
    if (!std::is_sorted(mGathered.begin(), mGathered.end(), byUid))
        StableSortByUid(mGathered, mSortScratch);
    mGathered.erase(std::unique(mGathered.begin(), mGathered.end(),
                                [](const ActiveEntry& x, const ActiveEntry& y) { return x.first == y.first; }),
                    mGathered.end());
    // Most frames the set is what it was: the map is then left as it stands.
    if (mActiveEdited || mGathered != mActiveEntries)
    {
        SetActiveObjects(mGathered);
        mActiveEntries.swap(mGathered);
        mActiveEdited = false;
    }
}

const std::vector<Space::ActiveEntry>& Space::GetActiveEntries()
{
    if (mActiveEdited)
    {
        // The map was given out to be changed: the next rebuild gathers again and sets it right.
        mActiveEntries.assign(mActiveObjects.begin(), mActiveObjects.end());
        mActiveEdited = false;
        mGatherStale = true;
    }
    return mActiveEntries;
}

// Needs entries in rising uid order, each uid once. Walks map and list together: from {3, 5, 8} to
// {5, 6, 8}, the node of 3 is released, 5 stays, 6 takes the spare node, and 8 stays.
void Space::SetActiveObjects(const std::vector<ActiveEntry>& sorted)
{
    // Entries whose uid stays keep their node; the nodes of those that go serve those that come.
    auto it = mActiveObjects.begin();
    auto release = [&] {
        auto next = std::next(it);
        mSpareActiveNodes.push_back(mActiveObjects.extract(it));
        it = next;
    };
    for (const auto& [uid, object] : sorted)
    {
        while (it != mActiveObjects.end() && it->first < uid)
            release();
        if (it != mActiveObjects.end() && it->first == uid)
        {
            it->second = object;
            ++it;
        }
        else if (!mSpareActiveNodes.empty())
        {
            // A spare node still holds its former uid and object; both are overwritten before it
            // goes back. The hint is the first entry above uid, so the insert needs no search.
            auto node = std::move(mSpareActiveNodes.back());
            mSpareActiveNodes.pop_back();
            node.key() = uid;
            node.mapped() = object;
            mActiveObjects.insert(it, std::move(node));
        }
        else
            mActiveObjects.emplace_hint(it, uid, object);
    }
    while (it != mActiveObjects.end())
        release();
}

namespace
{
// Appends in rising uid order, at most one component per object, and does not empty out first. An
// object without that component, or with one of another type under the name, is passed over.
template <class T>
void CollectFromActiveSet(const std::vector<Space::ActiveEntry>& active, std::vector<T*>& out)
{
    const std::string componentName = TypeName<T>();
    for (const auto& [uid, object] : active)
        if (auto* component = dynamic_cast<T*>(object->GetComponentByName(componentName)))
            out.push_back(component);
}
} // namespace

void Space::CollectActiveRenderables(std::vector<Renderable*>& out)
{
    CollectFromActiveSet(GetActiveEntries(), out);
}

void Space::CollectActiveMaskRenderables(std::vector<MaskRenderable*>& out)
{
    CollectFromActiveSet(GetActiveEntries(), out);
}

void Space::CollectActiveParticleEmitters(std::vector<ParticleEmitter*>& out)
{
    CollectFromActiveSet(GetActiveEntries(), out);
}

void Space::CollectActiveParticleClusters(std::vector<ParticleClustersOwner*>& out)
{
    CollectFromActiveSet(GetActiveEntries(), out);
}

void Space::CollectActiveSkeletons(std::vector<SkeletonRenderable*>& out)
{
    CollectFromActiveSet(GetActiveEntries(), out);
}

void Space::CollectActiveColliders(std::vector<Collider*>& out)
{
    CollectFromActiveSet(GetActiveEntries(), out);
}

void Space::DrawGrid()
{
    PartitionCell::Draw(mGridRoot, this, PartitionCell::kLeft);
    PartitionCell::Draw(mGridRoot, this, PartitionCell::kRight);
}

std::vector<GameObject*> Space::GetObjectsWithAudioListener() const
{
    // From the listeners that exist, not from every object: a listener counts when it is one of
    // its owner's components and listed in this space, as every component of its objects is.
    std::vector<GameObject*> out;
    for (AudioListener* listener : AudioListener::Existing())
    {
        GameObject* owner = listener->GetOwner();
        if (!owner || !mListedUnder.count(listener) || std::find(out.begin(), out.end(), owner) != out.end())
            continue;
        const std::vector<IComp*>& components = owner->GetComponents();
        if (std::find(components.begin(), components.end(), listener) != components.end())
            out.push_back(owner);
    }
    if (out.size() > 1)
    {
        // Several (there is normally one): in the order of the space's objects.
        std::vector<GameObject*> ordered;
        for (GameObject* object : mObjects)
            if (std::find(out.begin(), out.end(), object) != out.end())
                ordered.push_back(object);
        out.swap(ordered);
    }
    return out;
}

void Space::InitializeComponents()
{
    if (mCustomGridSize)
        RebuildGrid(mGridX, mGridY);
    // Copied per name: an Initialize may add components to the space.
    std::vector<std::string> names;
    for (const auto& [typeName, components] : mComponentLists)
        names.push_back(typeName);
    // A type first listed during this loop is not in names, so its components are not initialised
    // here; a component added to a type whose turn is still to come is.
    for (const std::string& typeName : names)
    {
        const std::vector<IComp*> components = mComponentLists[typeName];
        for (IComp* component : components)
            component->Initialize();
    }
}

void Space::RefreshWorldTransforms()
{
    // Used as a stack: children are pushed only after their parent had its turn, so a parent's
    // world transform is up to date before its children's. A disabled object is skipped, but its
    // children are still visited.
    std::vector<GameObject*> work(mRootObjects.begin(), mRootObjects.end());
    while (!work.empty())
    {
        GameObject* object = work.back();
        work.pop_back();
        auto* transform = object->GetComponent<TransformComponent>();
        if (transform && object->IsEnabled() && transform->IsEnabled())
            transform->RefreshWorldTransform();
        for (GameObject* child : object->GetChildren())
            work.push_back(child);
    }
}

// --- debug lines ----------------------------------------------------------------------------------

void Space::PrepareLineBatch()
{
    // Leaves the scene's list alone: the scene may be walking it while it calls this.
    if (mLineMesh)
        return;
    // mLineMesh doubles as the sign that the batch is ready. If the mesh is not found it stays
    // null, lines are dropped, and a later call tries again.
    mLineMesh = RenderManager::Instance()->GetMesh(kLineMeshName);
    if (!mLineMesh)
        return;
    mLineVertices.assign(kLineBatchSize, MeshVertex{});
    mLineIndices.assign(kLineBatchSize, 0u);
    mLineVertexCount = 0;
}

bool Space::AddLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour)
{
    // A space still waiting for its batch (loaded on a worker) drops its lines.
    if (!mLineMesh || mLineVertexCount >= kLineBatchSize - 2)
        return false;
    // The limit leaves the last places of the batch unused: with a batch of 100 vertices the last
    // line accepted starts at 96, the count becomes 98, and the next line is refused with false.
    const int32_t at = mLineVertexCount;
    mLineVertices[at].mPosition = from;
    mLineVertices[at].mColor = colour;
    mLineVertices[at + 1].mPosition = to;
    mLineVertices[at + 1].mColor = colour;
    mLineIndices[at] = static_cast<uint32_t>(at);
    mLineIndices[at + 1] = static_cast<uint32_t>(at + 1);
    mLineVertexCount += 2;
    return true;
}

void Space::DrawDebugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour)
{
    AddLine(from, to, colour);
}

void Space::DrawDebugLine2D(const glm::vec2& from, const glm::vec2& to, const glm::vec4& colour)
{
    AddLine({from, kLineDepth}, {to, kLineDepth}, colour);
}

void Space::DrawDebugCircle(const glm::vec3& centre, float radius, const glm::vec4& colour)
{
    // The line depth is added to the centre's own, so the overload for 2D centres draws at 19.
    // Boxes and the vertical and horizontal lines use the depth they are given.
    const float z = centre.z + kLineDepth;
    glm::vec3 previous(centre.x + radius, centre.y, z);
    // Summed in single precision: 20 segments, the last ending at a full turn.
    for (float angle = kCircleStep; angle <= kCircleEnd; angle += kCircleStep)
    {
        // With radius 10 around the origin the first segment runs from (10, 0) to about (9.51,
        // 3.09); each later one starts where the previous one ended, so no point is worked out
        // twice.
        const glm::vec3 next(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), z);
        AddLine(previous, next, colour);
        previous = next;
    }
}

void Space::DrawDebugCircle(const glm::vec2& centre, float radius, const glm::vec4& colour)
{
    DrawDebugCircle(glm::vec3(centre, 0.0f), radius, colour);
}

void Space::DrawDebugBox(const glm::vec3& centre, int32_t width, int32_t height, const glm::vec4& colour,
                         float rotation)
{
    if (mLineVertexCount >= kLineBatchSize - 2)
        return;
    const float z = centre.z;
    if (rotation == 0.0f)
    {
        // Integer halves: a box 5 wide reaches 2 to each side of the centre.
        const float w = static_cast<float>(width / 2), h = static_cast<float>(height / 2);
        const float l = centre.x - w, r = centre.x + w, t = centre.y + h, b = centre.y - h;
        AddLine({l, t, z}, {r, t, z}, colour);
        AddLine({l, b, z}, {r, b, z}, colour);
        AddLine({l, t, z}, {l, b, z}, colour);
        AddLine({r, t, z}, {r, b, z}, colour);
        return;
    }
    const float w = static_cast<float>(width / 2), h = static_cast<float>(height) * 0.5f;
    // Rotation is in radians. For a box 20 by 10 and a quarter turn, c is about 0 and s is 1, so
    // the corner (10, 5) goes to (-5, 10).
    const float c = std::cos(rotation), s = std::sin(rotation);
    const glm::vec2 corners[4] = {{w, h}, {-w, h}, {-w, -h}, {w, -h}};
    glm::vec3 turned[4];
    for (int i = 0; i < 4; ++i)
        turned[i] = {centre.x + corners[i].x * c - corners[i].y * s, centre.y + corners[i].x * s + corners[i].y * c, z};
    for (int i = 0; i < 4; ++i)
        AddLine(turned[i], turned[(i + 1) % 4], colour);
}

void Space::DrawDebugBox(const glm::vec2& centre, int32_t width, int32_t height, const glm::vec4& colour)
{
    DrawDebugBox(glm::vec3(centre, 0.0f), width, height, colour, 0.0f);
}

void Space::DrawDebugVerticalLine(const glm::vec3& centre, int32_t length, const glm::vec4& colour)
{
    // An odd length loses one: 5 gives 2 above and 2 below the centre.
    const float half = static_cast<float>(length / 2);
    AddLine({centre.x, centre.y - half, centre.z}, {centre.x, centre.y + half, centre.z}, colour);
}

void Space::DrawDebugVerticalLine(const glm::vec2& centre, int32_t length, const glm::vec4& colour)
{
    DrawDebugVerticalLine(glm::vec3(centre, 0.0f), length, colour);
}

void Space::DrawDebugHorizontalLine(const glm::vec3& centre, int32_t length, const glm::vec4& colour)
{
    const float half = static_cast<float>(length / 2);
    AddLine({centre.x + half, centre.y, centre.z}, {centre.x - half, centre.y, centre.z}, colour);
}

void Space::DrawDebugHorizontalLine(const glm::vec2& centre, const glm::vec4& colour)
{
    DrawDebugHorizontalLine(glm::vec3(centre, 0.0f), kMarkerLength, colour);
}

void Space::DrawDebugLines(const glm::mat4& cameraToProjection)
{
    if (!mLineMesh && Menus::Instance()->mGLWorkAllowed && IsGLThread())
        PrepareLineBatch(); // nobody prepared it after the load: from the next lines on
    if (!mLineMesh || mLineVertexCount == 0 || !CheckGLThread("Space::DrawDebugLines"))
        return;
    // Looked up again: the link only says the batch is ready, and the mesh may have been replaced.
    RenderManager* renderer = RenderManager::Instance();
    Mesh* mesh = renderer->GetMesh(kLineMeshName);
    Shader* shader = renderer->GetShader(kLineShaderName);
    if (!mesh || !shader || !shader->GetProgram())
        return;
    mLineMesh = mesh;
    shader->Use();
    shader->SetMat4("Model2World", glm::mat4(1.0f));
    shader->SetMat4("CamToProj", cameraToProjection);
    // The shared mesh holds whatever space drew last: this space's own lines go in before drawing.
    mesh->UpdateBuffers(mLineVertices.data(), static_cast<size_t>(mLineVertexCount), mLineIndices.data(),
                             static_cast<size_t>(mLineVertexCount));
    // Into the bound framebuffer: the frame passes bind the HDR target, so later composites show them.
    mesh->Draw(mLineVertexCount);
    // Leaves framebuffer 0 bound, so whoever draws on into another target has to bind it again.
    // The batch itself stays until ClearDebugLines, so it can be drawn more than once.
    renderer->BindFramebuffer(0);
}

void Space::ClearDebugLines()
{
    // The vertices stay in place and are overwritten by the next lines.
    mLineVertexCount = 0;
}

void EraseListsOfSpace(std::map<uint32_t, std::vector<IComp*>*>& bySpace, const Space& space, const std::string& typeName)
{
    // Lists are matched by address, not content, so an equal list of another space stays. The
    // erase answers the next entry, which keeps the walk going.
    const std::vector<IComp*>* own = &space.GetComponents(typeName);
    for (auto it = bySpace.begin(); it != bySpace.end();)
        it = it->second == own ? bySpace.erase(it) : std::next(it);
}
