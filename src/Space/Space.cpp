#include "Space/Space.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/IComp.h"

namespace
{
template <class T>
void EraseFirst(std::vector<T*>& list, T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}
} // namespace

Space::Space()
{
    name = "Space";
    UnsubscribeFromArchetype();
}

Space::~Space()
{
    // Children are listed among all objects, so each object is deleted exactly once.
    std::vector<GameObject*> objects;
    objects.swap(mObjects);
    for (GameObject* object : objects)
        delete object;
    DeleteQueuedComponents();
}

void Space::AddObject(GameObject* object)
{
    if (!object)
        return;
    object->SetSpace(this);
    object->mSpaceId = static_cast<int32_t>(mUID);
    if (std::find(mObjects.begin(), mObjects.end(), object) == mObjects.end())
        mObjects.push_back(object);
    if (!object->GetParent() && std::find(mRootObjects.begin(), mRootObjects.end(), object) == mRootObjects.end())
        mRootObjects.push_back(object);
    for (IComp* component : object->GetComponents())
        object->RegisterComponentWithSpace(component);
    for (const std::string& tag : object->mTags)
        AddObjectToTag(object, tag);
}

void Space::AppendObject(GameObject* object)
{
    if (object && std::find(mObjects.begin(), mObjects.end(), object) == mObjects.end())
        mObjects.push_back(object);
}

void Space::AddComponent(IComp* component)
{
    if (!component || mListedUnder.count(component))
        return;
    mListedUnder[component] = component->GetName();
    mComponentLists[component->GetName()].push_back(component);
}

bool Space::QueueComponentDeletion(IComp* component)
{
    auto listed = mListedUnder.find(component);
    if (listed == mListedUnder.end())
        return false;
    EraseFirst(mComponentLists[listed->second], component);
    mListedUnder.erase(listed);
    mComponentsToDelete.push_back(component);
    return true;
}

void Space::DeleteQueuedComponents()
{
    std::vector<IComp*> queued;
    queued.swap(mComponentsToDelete);
    for (IComp* component : queued)
        delete component;
}

const std::vector<IComp*>& Space::GetComponents(const std::string& listName) const
{
    static const std::vector<IComp*> kNone;
    auto it = mComponentLists.find(listName);
    return it == mComponentLists.end() ? kNone : it->second;
}

void Space::AddObjectToTag(GameObject* object, const std::string& tag)
{
    std::vector<GameObject*>& list = mTaggedObjects[tag];
    if (std::find(list.begin(), list.end(), object) == list.end())
        list.push_back(object);
}

void Space::RemoveObjectFromTag(GameObject* object, const std::string& tag)
{
    auto it = mTaggedObjects.find(tag);
    if (it != mTaggedObjects.end())
        EraseFirst(it->second, object);
}

const std::vector<GameObject*>& Space::GetObjectsWithTag(const std::string& tag) const
{
    static const std::vector<GameObject*> kNone;
    auto it = mTaggedObjects.find(tag);
    return it == mTaggedObjects.end() ? kNone : it->second;
}

GameObject* Space::FindObjectByUid(uint32_t uid) const
{
    for (GameObject* object : mObjects)
        if (object->GetUID() == uid)
            return object;
    return nullptr;
}

// Stand-ins: the full space (destroys, grid, JSON of its objects, debug lines) replaces these.
void Space::Update()
{
    DeleteQueuedComponents();
}

void Space::Shutdown()
{
    std::vector<GameObject*> objects;
    objects.swap(mObjects);
    mRootObjects.clear();
    for (GameObject* object : objects)
    {
        object->Shutdown();
        delete object;
    }
    mActiveObjects.clear();
    mComponentLists.clear();
    mTaggedObjects.clear();
}

void Space::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["Order"] = Order;
    j["mSpacePartitioningEnabled"] = mSpacePartitioningEnabled;
    j["mCustomGridSize"] = mCustomGridSize;
    j["mGridX"] = mGridX;
    j["mGridY"] = mGridY;
}

void Space::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
}

GameObject* Space::CreateObject(const std::string& objectName)
{
    GameObject* object = Factory::Instance()->Create<GameObject>();
    object->SetName(objectName);
    AddObject(object);
    return object;
}

void Space::DestroyObject(GameObject* object)
{
    if (object)
        object->mDeleted = true;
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
    return FindObjectByUid(uid);
}

std::vector<IComp*>& Space::GetComponentsByType(const std::string& typeName)
{
    return mComponentLists[typeName];
}

uint32_t Space::GetHighestId() const
{
    uint32_t highest = 0;
    for (GameObject* object : mObjects)
    {
        if (object->mUID != kNoUID)
            highest = std::max(highest, object->mUID);
        highest = std::max(highest, object->GetHighestComponentUid());
    }
    return highest;
}

void Space::RebuildGrid(int32_t width, int32_t height)
{
    mGridX = width;
    mGridY = height;
}

void Space::FillGrid(bool) {}

void Space::InitializeComponents()
{
    for (auto& [typeName, components] : mComponentLists)
        for (IComp* component : components)
            component->Initialize();
}

void Space::ResolvePendingReferences() {}

void Space::DrawDebugLines(const glm::mat4&) {}

void Space::ClearDebugLines() {}
