#include "Physics/CollisionSystem.h"

#include <algorithm>

#include "Physics/Collider.h"
#include "Physics/RigidBody.h"

void CollisionSystem::Initialize()
{
    Clear();
    mIterations = 3;
    // The per-space collider map and the dynamic/static split are filled from the scene's spaces.
}

void CollisionSystem::Clear()
{
    mColliders.clear();
    mDynamicColliders.clear();
    mStaticColliders.clear();
    mPreviousContacts.clear();
    mCurrentContacts.clear();
}

void CollisionSystem::AddCollider(Collider* collider)
{
    if (!collider || !collider->mRigidBody)
        return;
    std::vector<Collider*>& list = collider->mRigidBody->InvMass != 0.0f ? mDynamicColliders : mStaticColliders;
    if (std::find(list.begin(), list.end(), collider) == list.end())
        list.push_back(collider);
}

void CollisionSystem::RemoveCollider(Collider* collider)
{
    if (!collider || !collider->mRigidBody)
        return;
    for (std::vector<Collider*>* list : {&mDynamicColliders, &mStaticColliders})
        if (auto it = std::find(list->begin(), list->end(), collider); it != list->end())
            list->erase(it);
}
