#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "Core/IBase.h"
#include "Core/Singleton.h"

// Collision groups and the policy for each pair of groups. This stand-in keeps the groups in
// memory only: reading and writing "./data/CollisionGroups.txt" and "./data/CollisionTable.txt"
// come with the table's own work, so it can never write over them.
class CollisionTable : public IBase, public Singleton<CollisionTable>
{
    VORLUNE_TYPE(CollisionTable, "IBase")
    friend Singleton<CollisionTable>;

public:
    void Load() {}
    void Save() {}
    // Refuses "Default_type"; otherwise deletes the group and tells the colliders (id 0 when no
    // group had the name).
    void DeleteGroup(const std::string& groupName);

    std::map<int32_t, std::string> mGroupNames;
    int32_t mNextGroupId = 1;

private:
    CollisionTable() = default;
};
