/*
 * Stores a manager together with a link to its owning object, and gives the manager out only if
 * that object still lists it.
 */
#include "Game/Enemies/ArenaLink.h"

#include <algorithm>

#include "Core/GameObject.h"
#include "Game/ArenaManager/ArenaManager.h"

void ArenaLink::Set(ArenaManager* arena)
{
    mArena = arena;
    mArenaObject.Set(arena ? arena->GetOwner() : nullptr);
}

ArenaManager* ArenaLink::Get() const
{
    GameObject* object = mArenaObject.Get();
    if (!object || !mArena)
        return nullptr;
    // The search compares addresses only, so a manager that is gone is not called.
    const std::vector<IComp*>& components = object->GetComponents();
    if (std::find(components.begin(), components.end(), static_cast<IComp*>(mArena)) == components.end())
        return nullptr;
    return mArena;
}

void ArenaLink::RemoveEnemy(GameObject* enemy) const
{
    if (ArenaManager* arena = Get())
        arena->RemoveEnemy(enemy);
}
