#include "Game/Enemies/GasEnemyMachine.h"

#include <algorithm>

#include "Core/GameObject.h"
#include "Space/Space.h"

namespace
{
// Only objects the space still holds: a space being emptied has already let go of (and may have
// deleted) the pool, and a second shutdown finds the pool empty.
void DestroyPooled(Space* space, GameObject*& object)
{
    GameObject* pooled = object;
    object = nullptr;
    if (!space || !pooled)
        return;
    const std::vector<GameObject*>& held = space->GetObjects();
    if (std::find(held.begin(), held.end(), pooled) != held.end())
        space->DestroyObject(pooled);
}
} // namespace

GasEnemyMachine::~GasEnemyMachine()
{
    GasEnemyMachine::Shutdown();
}

void GasEnemyMachine::Shutdown()
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    for (GameObject*& cloud : mGasClouds)
        DestroyPooled(space, cloud);
    mGasClouds.clear();
    for (GameObject*& explosion : mExplosions)
        DestroyPooled(space, explosion);
    StateMachine::Shutdown();
}
