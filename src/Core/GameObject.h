#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/EventHandler.h"
#include "Core/IBase.h"
#include "Core/Listener.h"

class ArchetypeUpdated;
class IComp;
class PartitionCell;
class Space;

// A scene object: owns its components (one per name, sorted by component key), links to its
// children, parent and space (not owned), and carries tags and the archetype it came from.
class GameObject : public IBase, public Listener
{
    VORLUNE_TYPE(GameObject, "IBase")

public:
    // A hierarchy move asked for by the editor: object, new parent (or null), old parent (or null).
    using ReparentRequest = std::tuple<GameObject*, GameObject*, GameObject*>;

    GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    // Stores the flag and passes it to every component; children keep theirs.
    void SetEnabled(bool value) override;
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;

    // Writes ToJson to path, indented by 4; a failed write leaves the old file.
    virtual bool SaveToFile(const std::string& path) const;
    virtual void Initialize() {}
    // Shuts every component down and hands it to the space for deletion (deletes it without a
    // space); leaves the space's tag lists and the grid cells. Children are not touched.
    virtual void Shutdown();

    void OnEvent(Event* event) override;

    // A walk over the component list that sees the list as it stood when the walk began, while
    // what it calls may add or remove components: the list is copied for it only when it changes.
    // Walks of one object nest; each ends before the one it runs inside.
    class ComponentWalk
    {
    public:
        explicit ComponentWalk(GameObject& object) : mObject(object), mOuter(object.mWalks) { object.mWalks = this; }
        ~ComponentWalk() { mObject.mWalks = mOuter; }
        ComponentWalk(const ComponentWalk&) = delete;
        ComponentWalk& operator=(const ComponentWalk&) = delete;
        const std::vector<IComp*>& Components() const { return mCopied ? mBefore : mObject.mComponents; }
        // The list has changed since the walk began: a component of it may no longer be held.
        bool Changed() const { return mCopied; }

    private:
        friend class GameObject;
        GameObject& mObject;
        ComponentWalk* mOuter;
        std::vector<IComp*> mBefore;
        bool mCopied = false;
    };

    // Null when a component of the same name is already held (the caller still owns it then).
    IComp* AddComponent(IComp* component);
    void RemoveComponent(IComp* component);
    // First component, in key order, that is a T or derives from T.
    template <class T>
    T* GetComponent() const
    {
        for (IComp* component : mComponents)
            if (auto* found = dynamic_cast<T*>(component))
                return found;
        return nullptr;
    }
    IComp* GetComponentByName(const std::string& componentName) const;
    // The same answer for the lookups asked every frame (the physics steps' body and collider),
    // kept until the component list changes; a component read from a file right after it joined
    // counts as a change (the file may rename it). componentName is told apart by its address: a
    // string that outlives the object (a static). Two names are kept; others are searched.
    IComp* GetComponentByNameKept(const std::string& componentName) const;
    // A hint for a loop over many objects: what GetComponentByNameKept reads first.
    void PrefetchKeptLookups() const { __builtin_prefetch(mKept.data()); }
    void RegisterComponentWithSpace(IComp* component);
    uint32_t GetHighestComponentUid() const;
    const std::vector<IComp*>& GetComponents() const { return mComponents; }
    // The IComp::kHears bits overridden by any of its components, kept until the component list
    // changes: most objects hear no contact, and the contacts skip them without a look at the list.
    uint8_t CollisionCallbacksHeard() const
    {
        if (mHeardStamp != mListStamp || !mHeardKnown)
            FindCollisionCallbacksHeard();
        return mHeard;
    }
    // A hint for a loop over many objects: what CollisionCallbacksHeard reads.
    void PrefetchCollisionCallbacksHeard() const { __builtin_prefetch(&mHeardStamp); }
    // For hints, which neither look at the list nor write: false only when the kept bits are
    // current and none is set.
    bool MayHearCollisions() const { return mHeard != 0 || mHeardStamp != mListStamp || !mHeardKnown; }
    // Counts the changes of every object's component list: what was found of objects' lists
    // holds while it stays the same.
    static uint64_t ListChanges() { return sListChanges.load(std::memory_order_relaxed); }

    // Adopts the child (its transform keeps its world values); null for a null child.
    GameObject* AddChild(GameObject* child);
    void RemoveChild(GameObject* child);
    const std::vector<GameObject*>& GetChildren() const { return mChildren; }

    void AddTag(const std::string& tag);
    void RemoveTag(const std::string& tag);
    bool HasTag(const std::string& tag) const;
    bool HasTagCopy(std::string tag) const { return HasTag(tag); }
    std::vector<std::string> GetTags() const { return mTags; }

    // Makes this object a copy of source, keeping its own uid and world position.
    GameObject* CopyFrom(GameObject* source);
    // A new object from the factory made a copy of this one. Not const, so it stays apart from
    // IBase's virtual Clone, which still gives a plain IBase copy.
    GameObject* Clone();
    void OnArchetypeUpdated(ArchetypeUpdated* event);

    void NotifyCollisionStarted(GameObject* other);
    void NotifyCollisionPersisted(GameObject* other);
    void NotifyCollisionEnded(GameObject* other);

    void LeavePartitionCells();
    bool IsOutsideItsCells() const { return IsOutsideItsCells(mGridX, mGridY); }
    // As if its grid position were (x, y).
    bool IsOutsideItsCells(int32_t x, int32_t y) const;

    // Draws this object's hierarchy node (drag source and drop target) and its children, and
    // appends the moves dropped on it to requests. Needs an ImGui frame.
    void EditHierarchy(std::vector<ReparentRequest>& requests);
    // What dropping an object onto this one in the hierarchy asks for; nothing for a cycle.
    void DropOnto(GameObject* dropped, std::vector<ReparentRequest>& requests);

    Space* GetSpace() const { return mSpace; }
    void SetSpace(Space* space) { mSpace = space; }
    int32_t GetSpaceId() const { return mSpaceId; }
    GameObject* GetParent() const { return mParent; }
    void SetParent(GameObject* parent) { mParent = parent; }
    bool IsDeleted() const { return mDeleted; }
    const std::string& GetArchetypeName() const { return ArchetypeName; }
    void SetArchetypeName(const std::string& archetypeName) { ArchetypeName = archetypeName; }
    void ClearArchetypeName() { ArchetypeName.clear(); }
    bool IsSubscribedToArchetype() const;
    // Stops answering ArchetypeUpdated (spaces, prototypes, "NotValidArchetype").
    void UnsubscribeFromArchetype();

    EventHandler mEventHandler;
    std::vector<PartitionCell*> mPartitionCells;
    int32_t mGridX = 0, mGridY = 0;
    int32_t mColliderCenterX = 0, mColliderCenterY = 0;
    int32_t mHalfWidth = 0, mHalfHeight = 0;
    bool mColliderOffset = false;
    uint32_t mPlacedAgainIn = 0; // the last shared walk of moved transforms that filed it anew
    int32_t mSpaceId = 0;
    bool mDeleted = false;
    Space* mSpace = nullptr;
    GameObject* mParent = nullptr;
    std::string ArchetypeName;
    std::vector<GameObject*> mChildren;
    std::vector<IComp*> mComponents;
    std::vector<std::string> mTags;
    bool mSerializable = true;

private:
    ComponentWalk* mWalks = nullptr; // the innermost running walk
    struct KeptLookup
    {
        const std::string* mName = nullptr;
        IComp* mFound = nullptr;
        uint32_t mListStamp = 0;
    };
    mutable std::array<KeptLookup, 2> mKept{};
    uint32_t mListStamp = 0; // changes with every change of the component list
    static std::atomic<uint64_t> sListChanges;
    void ListChanged()
    {
        ++mListStamp;
        sListChanges.fetch_add(1, std::memory_order_relaxed);
    }
    mutable uint32_t mHeardStamp = 0; // the list's stamp when mHeard was found
    mutable uint8_t mHeard = 0;
    mutable bool mHeardKnown = false;

private:
    // GameObject's own shutdown, which the destructor runs whatever the derived class.
    void ShutdownComponents();
    // Hands a shut-down component to the space's deletion queue, or deletes it without a space.
    void DisposeComponent(IComp* component);
    void SortComponents();
    void FindCollisionCallbacksHeard() const;
    // The running walks keep the list as it is now.
    void BeforeComponentsChange();
    void ReadComponents(const nlohmann::json& list);
    void ReadChildren(const nlohmann::json& list);
};
