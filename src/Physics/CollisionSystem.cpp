#include "Physics/CollisionSystem.h"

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
