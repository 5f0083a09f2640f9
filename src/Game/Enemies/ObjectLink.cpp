/*
 * Remembers an object together with its space and uid, and looks both pointers up in the lists
 * that hold them before reading through either. Each Get therefore costs two linear searches.
 */
#include "Game/Enemies/ObjectLink.h"

#include <algorithm>

#include "Core/GameObject.h"
#include "Space/Scene.h"
#include "Space/Space.h"

void ObjectLink::Set(GameObject* object)
{
    mObject = object;
    mSpace = object ? object->GetSpace() : nullptr;
    // Tells the linked object from a later one created at the same address.
    mUid = object ? object->GetUID() : 0;
}

GameObject* ObjectLink::Get() const
{
    if (!mObject || !mSpace)
        return nullptr;
    const std::vector<Space*>& spaces = Scene::Instance()->GetSpaces();
    if (std::find(spaces.begin(), spaces.end(), mSpace) == spaces.end())
        return nullptr;
    const std::vector<GameObject*>& held = mSpace->GetObjects();
    if (std::find(held.begin(), held.end(), mObject) == held.end())
        return nullptr;
    // Held, so alive: now the object may be read.
    if (mObject->GetUID() != mUid || mObject->IsDeleted())
        return nullptr;
    return mObject;
}
