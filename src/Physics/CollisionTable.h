#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "Core/IBase.h"
#include "Core/Singleton.h"
#include "Physics/CollisionPolicy.h"

// Collision groups (names under single-bit ids) and the policy of every pair of groups, under the
// key idA | idB. Read from "./data/CollisionGroups.txt" and "./data/CollisionTable.txt" at start-up
// and written back at shutdown and by the editor's autosave. Main thread; the threaded collision
// pass only reads it.
class CollisionTable : public IBase, public Singleton<CollisionTable>
{
    VORLUNE_TYPE(CollisionTable, "IBase")
    friend Singleton<CollisionTable>;

public:
    static constexpr const char* kGroupsPath = "./data/CollisionGroups.txt";
    static constexpr const char* kTablePath = "./data/CollisionTable.txt";
    static constexpr const char* kDefaultGroup = "Default_type";

    // Adds what both files hold to the maps (nothing is emptied first). A missing file is skipped.
    void Load();
    // Next id 1, then Load.
    void Reload();
    // Writes both files, LF line ends. A file that exists but could not be read at Load is left
    // as it is.
    void Save();
    void SaveFiles() { Save(); }

    // Id of the first group (ascending ids) named exactly so, else -1.
    int32_t FindGroupId(const std::string& groupName) const;
    // Policy under idA | idB; Resolve for a pair the table does not hold (nothing is inserted:
    // the threaded pass reads from several workers).
    int32_t GetPolicy(int32_t idA, int32_t idB) const;
    // A new group under the next id, Resolve with itself and every group. An existing name changes
    // nothing; a name the files could not hold (empty, a space, CR, LF, byte 255) and a 33rd group
    // are refused with a console line.
    void CreateGroup(const std::string& groupName);
    // Removes the group and its policies; its id stays unused. Colliders of that group move to the
    // smallest id (CollisionGroupUpdated), every other collider keeps its group. "Default_type" is
    // never deleted; an unknown name sends the event with id 0.
    void DeleteGroup(const std::string& groupName);

    std::map<int32_t, int32_t> mPolicies;       // pair key -> policy
    std::map<int32_t, std::string> mGroupNames; // id -> name
    // Kept unsigned: after the 32nd group (the sign bit) the doubling gives 0, "no room".
    uint32_t mNextGroupId = 1;

private:
    CollisionTable() = default;

    // Set when a file exists but could not be read, so Save never replaces what it did not load.
    bool mGroupsUnread = false;
    bool mTableUnread = false;
};
