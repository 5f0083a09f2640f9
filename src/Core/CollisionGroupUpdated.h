#pragma once
#include <cstdint>

#include "Core/Event.h"

// A collision group was deleted; colliders in it move to another group.
class CollisionGroupUpdated : public Event
{
public:
    static constexpr const char* kKindName = "CollisionGroupUpdated";

    CollisionGroupUpdated() = default; // subscription sample
    explicit CollisionGroupUpdated(int32_t groupId) : mGroupId(groupId) {}

    int32_t mGroupId = 0;
};
