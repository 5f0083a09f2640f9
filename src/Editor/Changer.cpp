/*
 * Files editor changes under the object's uid and a running count. The state before an edit comes
 * from the picked-object file, so WritePickedSnapshot has to run before the first edit; Record
 * then moves that content to the numbered path and writes a fresh snapshot.
 */
#include "Editor/Changer.h"

#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"

namespace
{
nlohmann::json JsonOf(const GameObject* object)
{
    if (!object)
        return nullptr;
    nlohmann::json j = nlohmann::json::object();
    object->ToJson(j);
    return j;
}
} // namespace

std::string Changer::SnapshotPath(uint32_t uid, int32_t position)
{
    return std::string(kFolder) + "/" + std::to_string(uid) + "_" + std::to_string(position) + ".json";
}

void Changer::WritePickedSnapshot(const GameObject* object)
{
    // A pick before the first reset (the engine makes the folder at start) still leaves its file.
    FileSystem::CreateDirectories(kFolder);
    JsonFile::Write(kPickedBeforePath, JsonOf(object));
}

void Changer::Record(GameObject* object, int32_t action)
{
    if (!object)
        return;
    // An object with uid 42 recorded after three others gets "./data/temp/42_3.json".
    const std::string path = SnapshotPath(object->GetUID(), mCount);
    if (action == kSpaceDeleted || action == kSpaceCreated)
    {
        FileSystem::RemoveFile(path);
        JsonFile::Write(path, JsonOf(object));
    }
    else if (action != kObjectCreated)
    {
        // Removed up front so that, if no picked snapshot can be read, an older file of this name
        // is not left to pass for this record's.
        FileSystem::RemoveFile(path);
        std::string before;
        if (FileSystem::ReadFile(kPickedBeforePath, before))
        {
            FileSystem::WriteFileAtomic(path, before);
            FileSystem::RemoveFile(kPickedBeforePath);
        }
        else
            Console::Instance()->Print("Journal: no snapshot of %s before its edit, %s not written\n",
                                       object->GetName().c_str(), path.c_str());
        // The state after this edit is the state before the next one, so repeated edits of one
        // object need no new pick.
        WritePickedSnapshot(object);
    }
    mJournal.push_back({object->GetUID(), static_cast<EditorAction>(action)});
    ++mCount;
}

bool Changer::Reset()
{
    // Emptying also removes the picked-object snapshot. A failure here is only reported; the
    // result depends on CreateDirectories below.
    if (FileSystem::Exists(kFolder) && !FileSystem::RemoveFolderTree(kFolder))
        Console::Instance()->Print("Journal: could not empty the folder %s\n", kFolder);
    mJournal.clear();
    mCount = 0;
    if (FileSystem::CreateDirectories(kFolder))
        return true;
    Console::Instance()->Print("Journal: could not make the folder %s\n", kFolder);
    return false;
}
