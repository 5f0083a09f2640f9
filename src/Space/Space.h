#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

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
