#pragma once
#include <algorithm>
#include <vector>

#include "Engine/LogicComponent.h"

class GameObject;

// Closes an arena around the player until its enemies are beaten.
class ArenaManager : public LogicComponent
{
    VORLUNE_TYPE(ArenaManager, "LogicComponent")

public:
    ArenaManager() : LogicComponent("ArenaManager") {}

    // The first occurrence leaves the list; nothing when absent.
    void RemoveEnemy(GameObject* enemy)
    {
        auto it = std::find(mEnemies.begin(), mEnemies.end(), enemy);
        if (it != mEnemies.end())
            mEnemies.erase(it);
    }

    std::vector<GameObject*> mEnemies; // not owned
};
