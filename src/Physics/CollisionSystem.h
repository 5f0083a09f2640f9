#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class Collider;
class GameObject;
class IComp;

// Detects and resolves contacts and calls the collision callbacks. Stand-in: the lists the engine
// fills and clears; the step itself comes with the collision work.
class CollisionSystem : public IBase, public Singleton<CollisionSystem>
{
    VORLUNE_TYPE(CollisionSystem, "IBase")
    friend Singleton<CollisionSystem>;

public:
    struct Contact
    {
        GameObject* mFirst = nullptr;
        GameObject* mSecond = nullptr;
    };

    void Initialize();
    void Update() {}
    // Files the collider as dynamic or static by its body's InvMass, once; nothing without a body.
    void AddCollider(Collider* collider);
    // Takes the collider out of both lists (its body's InvMass may have changed since).
    void RemoveCollider(Collider* collider);
    // Empties the lists without freeing what they point to.
    void Clear();

    int32_t mIterations = 0;
    std::map<int32_t, std::vector<IComp*>*> mColliders; // not owned
    std::vector<Collider*> mDynamicColliders;
    std::vector<Collider*> mStaticColliders;
    std::vector<Contact> mPreviousContacts;
    std::vector<Contact> mCurrentContacts;

private:
    CollisionSystem() = default;
};
