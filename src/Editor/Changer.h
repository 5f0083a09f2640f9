#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class GameObject;

// What a journal record says happened. Codes not listed are filed like an edit.
enum EditorAction : int32_t
{
    kObjectEdited = 0,
    kObjectDeleted = 1,
    kObjectCreated = 2,
    kSpaceDeleted = 3,
    kSpaceCreated = 4,
};

struct ChangeRecord
{
    uint32_t mUID;
    EditorAction mAction;
};

// The editor's write-only journal: one record per change and, for most, a JSON snapshot in
// "./data/temp" named "<uid>_<position>.json", the position counting every record. Nothing reads
// it back. Not in the singleton list. Main thread only.
class Changer : public IBase, public Singleton<Changer, false>
{
    VORLUNE_TYPE(Changer, "IBase")
    friend Singleton<Changer, false>;

public:
    static constexpr const char* kFolder = "./data/temp";
    static constexpr const char* kPickedBeforePath = "./data/temp/picked_obj_before.json";

    // Nothing for a null object. Spaces made or deleted are filed as they are now, a made object
    // gets no file, an edit files the picked-object snapshot (the object before the edit) and
    // takes a new snapshot of the object as it is now. The record is appended even when a file
    // could not be written.
    void Record(GameObject* object, int32_t action);
    // Removes and remakes the folder and empties the journal; false, with one console line, when
    // the folder could not be remade.
    bool Reset();
    // "./data/temp/<uid>_<position>.json".
    static std::string SnapshotPath(uint32_t uid, int32_t position);
    // The object's JSON (null for none) as the picked-object snapshot, replacing the file.
    static void WritePickedSnapshot(const GameObject* object);

    std::vector<ChangeRecord> mJournal;
    // Records made; the position the next one takes.
    int32_t mCount = 0;

private:
    Changer() = default;
};
