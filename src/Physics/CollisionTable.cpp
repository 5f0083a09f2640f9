#include "Physics/CollisionTable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <set>

#include "Core/CollisionGroupUpdated.h"
#include "Core/EventDispatcher.h"
#include "Engine/Console.h"
#include "Platform/FileSystem.h"

namespace
{
constexpr size_t kMaxGroups = 32;

// The text of a number as the files have always been read: leading digits with an optional sign,
// 0 when there are none. Numbers beyond the 32-bit range are not truncated into another id: they
// read as 0, with a line naming the file.
int32_t ParseNumber(const std::string& text, const char* path)
{
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
    {
        Console::Instance()->Print("%s: number \"%s\" out of range, read as 0\n", path, text.c_str());
        return 0;
    }
    return static_cast<int32_t>(value);
}

// Walks the bytes: a space sets the current number from the text before it, a line end hands the
// current number and the line's remaining text to store, byte 255 or the end stops. A last line
// without a line end never reaches store. CRs are dropped, so CR LF files read as LF ones and no
// CR ends up in a name. Answers the current number at the stop.
int32_t ReadNumberedLines(const std::string& bytes, const char* path,
                          const std::function<void(int32_t, const std::string&)>& store)
{
    int32_t current = 0;
    std::string buffer;
    for (const char byte : bytes)
    {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (c == 255)
            break;
        if (c == ' ')
        {
            current = ParseNumber(buffer, path);
            buffer.clear();
        }
        else if (c == '\n')
        {
            store(current, buffer);
            buffer.clear();
        }
        else if (c != '\r')
            buffer += byte;
    }
    return current;
}

bool IsSingleBit(int32_t id)
{
    const uint32_t bits = static_cast<uint32_t>(id);
    return bits != 0 && (bits & (bits - 1)) == 0;
}

int32_t PairKey(int32_t idA, int32_t idB)
{
    return static_cast<int32_t>(static_cast<uint32_t>(idA) | static_cast<uint32_t>(idB));
}

// False when the file exists but its bytes could not be had (it must then not be written over).
bool ReadTableFile(const char* path, std::string& bytes, bool& exists)
{
    exists = FileSystem::Exists(path);
    if (!exists)
        return false;
    if (FileSystem::IsDirectory(path) || !FileSystem::ReadFile(path, bytes))
    {
        Console::Instance()->Print("%s could not be read; it is kept as it is\n", path);
        return false;
    }
    return true;
}
} // namespace

void CollisionTable::Load()
{
    std::string bytes;
    bool exists = false;
    if (ReadTableFile(kGroupsPath, bytes, exists))
    {
        mGroupsUnread = false;
        std::set<int32_t> seen;
        std::string odd;
        const int32_t last = ReadNumberedLines(bytes, kGroupsPath, [&](int32_t id, const std::string& groupName) {
            if ((!IsSingleBit(id) || seen.count(id)) && odd.find(" " + std::to_string(id) + ",") == std::string::npos)
                odd += " " + std::to_string(id) + ",";
            seen.insert(id);
            mGroupNames[id] = groupName;
        });
        if (!odd.empty())
        {
            odd.pop_back();
            Console::Instance()->Print("%s: group ids that are not a single bit or repeat, kept:%s\n", kGroupsPath,
                                       odd.c_str());
        }
        mNextGroupId = last == 0 ? 1u : static_cast<uint32_t>(last) * 2u;
    }
    else
        mGroupsUnread = exists;

    if (ReadTableFile(kTablePath, bytes, exists))
    {
        mTableUnread = false;
        ReadNumberedLines(bytes, kTablePath, [&](int32_t key, const std::string& policy) {
            mPolicies[key] = ParseNumber(policy, kTablePath);
        });
    }
    else
        mTableUnread = exists;
}

void CollisionTable::Reload()
{
    mNextGroupId = 1;
    Load();
}

void CollisionTable::Save()
{
    if (mGroupsUnread)
        Console::Instance()->Print("%s not written: it could not be read\n", kGroupsPath);
    else
    {
        std::string text;
        for (const auto& [id, groupName] : mGroupNames)
            text += std::to_string(id) + " " + groupName + "\n";
        FileSystem::WriteFileAtomic(kGroupsPath, text);
    }

    if (mTableUnread)
    {
        Console::Instance()->Print("%s not written: it could not be read\n", kTablePath);
        return;
    }
    std::string text;
    for (const auto& [key, policy] : mPolicies)
        text += std::to_string(key) + " " + std::to_string(policy) + "\n";
    FileSystem::WriteFileAtomic(kTablePath, text);
}

int32_t CollisionTable::FindGroupId(const std::string& groupName) const
{
    for (const auto& [id, existing] : mGroupNames)
        if (existing == groupName)
            return id;
    return -1;
}

int32_t CollisionTable::GetPolicy(int32_t idA, int32_t idB) const
{
    auto it = mPolicies.find(PairKey(idA, idB));
    return it == mPolicies.end() ? CollisionPolicy::Resolve : it->second;
}

void CollisionTable::CreateGroup(const std::string& groupName)
{
    if (FindGroupId(groupName) != -1)
        return;
    if (groupName.empty() || groupName.find_first_of(std::string(" \r\n\xff", 4)) != std::string::npos)
    {
        Console::Instance()->Print("Collision group \"%s\" refused: a name must not be empty or hold a space, a "
                                   "line break or byte 255\n",
                                   groupName.c_str());
        return;
    }
    if (mNextGroupId == 0 || mGroupNames.size() >= kMaxGroups)
    {
        Console::Instance()->Print("Collision group \"%s\" refused: the table holds %u groups at most\n",
                                   groupName.c_str(), static_cast<unsigned>(kMaxGroups));
        return;
    }
    const int32_t id = static_cast<int32_t>(mNextGroupId);
    if (mGroupNames.count(id))
    {
        // Only a hand-edited groups file whose last line is not its highest id gets here.
        Console::Instance()->Print("Collision group \"%s\" refused: its id %d is already taken\n", groupName.c_str(),
                                   id);
        return;
    }
    mPolicies[id] = CollisionPolicy::Resolve;
    for (const auto& [existing, existingName] : mGroupNames)
        mPolicies[PairKey(existing, id)] = CollisionPolicy::Resolve;
    mGroupNames[id] = groupName;
    mNextGroupId *= 2u; // 0 after the sign bit: no room left
}

void CollisionTable::DeleteGroup(const std::string& groupName)
{
    if (groupName == kDefaultGroup)
        return;
    int32_t deleted = 0;
    bool found = false;
    for (const auto& [id, existing] : mGroupNames)
        if (existing == groupName)
        {
            deleted = id; // the highest id when several carry the name
            found = true;
        }
    if (found)
    {
        // Later groups keep their ids: colliders in levels and archetypes hold the numbers.
        for (const auto& [id, existing] : mGroupNames)
            mPolicies.erase(PairKey(deleted, id));
        mGroupNames.erase(deleted);
    }
    CollisionGroupUpdated event(deleted);
    EventDispatcher::Instance()->Dispatch(&event);
}
