#pragma once
#include "Core/IBase.h"
#include "Core/Singleton.h"

class GameObject;

// The editor's journal of changes in "./data/temp". Not in the singleton list.
class Changer : public IBase, public Singleton<Changer, false>
{
    VORLUNE_TYPE(Changer, "IBase")
    friend Singleton<Changer, false>;

public:
    // Records the object's state under the action; the journal files come with the editor's
    // windows, so only the count of records is kept here.
    void Record(GameObject* object, int action);

    int mCounter = 0;

private:
    Changer() = default;
};
