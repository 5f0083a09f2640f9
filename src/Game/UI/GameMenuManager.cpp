#include "Game/UI/GameMenuManager.h"

#include <algorithm>

#include <utility>
#include <vector>

#include <SDL2/SDL.h>

#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Engine/Settings.h"
#include "Game/UI/MenuComponent.h"
#include "Game/UI/MenuLevels.h"
#include "Graphics/Renderable.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
// What a menu action can switch: the pause, a level change on its way, which spaces are shown.
struct Shown
{
    bool mPaused = false;
    bool mLevelChange = false;
    std::vector<std::pair<const Space*, bool>> mSpaces;

    bool operator==(const Shown&) const = default;
};

Shown WhatIsShown()
{
    Shown shown;
    shown.mPaused = Settings::Instance()->mPaused;
    const Scene* scene = Scene::Instance();
    shown.mLevelChange = scene->mLevelChangeRequested;
    for (const Space* space : scene->GetSpaces())
        shown.mSpaces.emplace_back(space, space->IsEnabled());
    return shown;
}

// The click buttons stay down but read as held for the rest of the frame: the page or the game a
// click has just shown must not take the same press as its own.
void SpendClick()
{
    InputManager* input = InputManager::Instance();
    input->mPrevMouseButtons[SDL_BUTTON_LEFT] = input->mMouseButtons[SDL_BUTTON_LEFT];
    input->mPrevPadButtons[SDL_CONTROLLER_BUTTON_A] = input->mPadButtons[SDL_CONTROLLER_BUTTON_A];
}
} // namespace

void GameMenuManager::AddMenu(MenuComponent* menu)
{
    if (menu && std::find(mMenus.begin(), mMenus.end(), menu) == mMenus.end())
        mMenus.push_back(menu);
}

void GameMenuManager::RemoveMenu(MenuComponent* menu)
{
    mMenus.erase(std::remove(mMenus.begin(), mMenus.end(), menu), mMenus.end());
}

// By index: a menu action may shut components down, which takes them off the list. A click that
// switches what is shown is spent: the widgets later in the list (the page it opened among them)
// and the game frame after the pass see the button held, not pressed.
void GameMenuManager::UpdateMenus()
{
    Shown before = WhatIsShown();
    for (size_t i = 0; i < mMenus.size(); ++i)
    {
        MenuComponent* menu = mMenus[i];
        const GameObject* owner = menu->GetOwner();
        if (!owner || !owner->GetSpace() || !owner->GetSpace()->IsEnabled())
            continue;
        menu->Update();
        Shown after = WhatIsShown();
        if (after == before)
            continue;
        SpendClick();
        before = std::move(after);
    }
}

void GameMenuManager::LateUpdateMenus()
{
    for (size_t i = 0; i < mMenus.size(); ++i)
    {
        MenuComponent* menu = mMenus[i];
        const GameObject* owner = menu->GetOwner();
        if (menu->IsEnabled() && owner && owner->IsEnabled())
            menu->LateUpdate();
    }
}

void GameMenuManager::SyncPauseVisibility()
{
    if (IsMenuLevel())
        return;
    const bool paused = Settings::Instance()->mPaused;
    for (MenuComponent* menu : mMenus)
        if (const GameObject* owner = menu->GetOwner())
            if (Renderable* renderable = owner->GetComponent<Renderable>())
                renderable->SetVisible(paused);
}
