#pragma once
#include <cstdint>

#include "Core/IBase.h"

class GameObject;
class Space;

// A borrowed object of a space, remembered with its uid, and read only while that space still
// lists it: an object freed since (destroyed in the game, deleted in the editor, gone with its
// level) is never dereferenced, and the same address reused by a new object is not taken for it.
class HeldObject
{
public:
    HeldObject() = default;
    explicit HeldObject(GameObject* object);

    // The object while the space lists it under the same uid, otherwise null.
    GameObject* In(const Space* space) const;
    // Hands the object to the space's deferred destruction while the space lists it, then forgets
    // it, so a second call does nothing.
    void DestroyIn(Space* space);

    // The pointer (a pending reference of the space may fill it) and the uid it must carry.
    GameObject* mObject = nullptr;
    uint32_t mUID = IBase::kNoUID;
};
