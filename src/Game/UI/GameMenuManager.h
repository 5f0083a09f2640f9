#pragma once
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class MenuComponent;

// Runs the menu components' two passes of the game frame, on menu levels and while paused. The
// list holds them in registration order and owns none of them.
class GameMenuManager : public IBase, public Singleton<GameMenuManager>
{
    VORLUNE_TYPE(GameMenuManager, "IBase")
    friend Singleton<GameMenuManager>;

public:
    // Called by the menu components' Initialize and Shutdown; a component is listed once.
    void AddMenu(MenuComponent* menu);
    void RemoveMenu(MenuComponent* menu);
    void Clear() { mMenus.clear(); }

    // Update of every listed component whose object exists and whose object's space is enabled.
    void UpdateMenus();
    // LateUpdate of every listed component that is enabled and whose object exists and is enabled.
    void LateUpdateMenus();
    // Outside menu levels: each listed component's object shows its first Renderable exactly
    // while the game is paused.
    void SyncPauseVisibility();

    std::vector<MenuComponent*> mMenus;

private:
    GameMenuManager() = default;
};
