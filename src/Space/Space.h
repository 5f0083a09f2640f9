#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Core/GameObject.h"

class IComp;

// A layer of a level. Owns its objects (children included) and deletes removed components at the
// start of its next update. Lists every component under the name it was entered by.
class Space : public GameObject
{
    VORLUNE_TYPE(Space, "GameObject")

public:
    Space();
    ~Space() override;

    // The per-frame work: pending destroys, queued component deletions, editor transform refresh,
    // the active set. (Stand-in: deletes the queued components only.)
    virtual void Update();
    virtual void EndFrame() {}
    // Deletes every object and empties the space.
    void Shutdown() override;
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;

    // A new root object from the factory, named, in this space; not initialised.
    GameObject* CreateObject(const std::string& objectName);
    // Deferred: the object goes at the start of the next Update.
    void DestroyObject(GameObject* object);
    GameObject* FindObjectByName(const std::string& objectName) const;
    GameObject* FindObjectById(uint32_t uid) const;
    std::vector<IComp*>& GetComponentsByType(const std::string& typeName);
    const std::vector<GameObject*>& GetObjects() const { return mObjects; }
    const std::vector<GameObject*>& GetRootObjects() const { return mRootObjects; }
    // The objects near a camera this frame, by uid.
    std::map<uint32_t, GameObject*>& GetActiveObjects() { return mActiveObjects; }
    // Highest uid among the objects and their components, 4294967295 not counted; 0 when empty.
    uint32_t GetHighestId() const;
    int32_t GetOrder() const { return Order; }
    bool IsPartitioningEnabled() const { return mSpacePartitioningEnabled; }

    // Grid of the active set.
    void RebuildGrid(int32_t width, int32_t height);
    void FillGrid(bool growOnly);
    // Initialize of every listed component, names in ascending order, each list in order.
    void InitializeComponents();
    void ResolvePendingReferences();

    // Draws the frame's debug lines through the given camera-to-projection matrix.
    void DrawDebugLines(const glm::mat4& cameraToProjection);
    void ClearDebugLines();

    // Takes ownership of a root object: sets its space and space id, lists its components and tags.
    void AddObject(GameObject* object);
    // Takes ownership of an object listed only among all objects (a child read from a file).
    void AppendObject(GameObject* object);

    // Lists the component under its current name.
    void AddComponent(IComp* component);
    // Moves the component from its list to the deletion queue; false when it is not listed.
    bool QueueComponentDeletion(IComp* component);
    void DeleteQueuedComponents();
    // The components listed under a name (empty when none).
    const std::vector<IComp*>& GetComponents(const std::string& listName) const;

    void AddObjectToTag(GameObject* object, const std::string& tag);
    void RemoveObjectFromTag(GameObject* object, const std::string& tag);
    const std::vector<GameObject*>& GetObjectsWithTag(const std::string& tag) const;

    GameObject* FindObjectByUid(uint32_t uid) const;

    int32_t Order = 0;
    bool mSpacePartitioningEnabled = false;
    bool mCustomGridSize = false;
    int32_t mGridX = 1500;
    int32_t mGridY = 840;
    std::map<uint32_t, GameObject*> mActiveObjects;

    std::vector<GameObject*> mObjects;
    std::vector<GameObject*> mRootObjects;
    std::map<std::string, std::vector<IComp*>> mComponentLists;
    std::vector<IComp*> mComponentsToDelete;
    std::map<std::string, std::vector<GameObject*>> mTaggedObjects;

private:
    // The list each component was entered in, so a component renamed afterwards (a file's "name")
    // is still found and removed.
    std::map<IComp*, std::string> mListedUnder;
};
