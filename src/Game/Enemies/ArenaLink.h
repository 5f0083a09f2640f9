#pragma once
#include "Game/Enemies/ObjectLink.h"

class ArenaManager;
class GameObject;

// An enemy machine's link to the arena that counts it. An arena ends by destroying its own
// object, so the link answers the manager only while that object still holds it.
class ArenaLink
{
public:
    void Set(ArenaManager* arena);
    void Clear() { Set(nullptr); }
    ArenaManager* Get() const;
    // Takes the enemy out of the linked arena's list; nothing once the arena is gone.
    void RemoveEnemy(GameObject* enemy) const;

private:
    ArenaManager* mArena = nullptr;
    ObjectLink mArenaObject;
};
