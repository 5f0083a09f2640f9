#include "Physics/CollisionTable.h"

#include "Core/CollisionGroupUpdated.h"
#include "Core/EventDispatcher.h"

void CollisionTable::DeleteGroup(const std::string& groupName)
{
    if (groupName == "Default_type")
        return;
    int32_t id = 0;
    for (auto it = mGroupNames.begin(); it != mGroupNames.end(); ++it)
        if (it->second == groupName)
        {
            id = it->first;
            mGroupNames.erase(it);
            break;
        }
    CollisionGroupUpdated event(id);
    EventDispatcher::Instance()->Dispatch(&event);
}
