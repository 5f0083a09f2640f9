/*
 * Looks a remembered object up in its space, by address first and by uid second, before handing it
 * out or destroying it.
 */
#include "Game/ArenaManager/HeldObject.h"

#include <algorithm>

#include "Core/GameObject.h"
#include "Space/Space.h"

HeldObject::HeldObject(GameObject* object) : mObject(object), mUID(object ? object->GetUID() : IBase::kNoUID) {}

GameObject* HeldObject::In(const Space* space) const
{
    if (!space || !mObject)
        return nullptr;
    // Pointers are compared before anything is read through them.
    const std::vector<GameObject*>& objects = space->GetObjects();
    if (std::find(objects.begin(), objects.end(), mObject) == objects.end())
        return nullptr;
    return mObject->GetUID() == mUID ? mObject : nullptr;
}

void HeldObject::DestroyIn(Space* space)
{
    if (GameObject* object = In(space))
        space->DestroyObject(object);
    // Cleared even when the lookup failed, so the old address is not kept; mUID stays.
    mObject = nullptr;
}
