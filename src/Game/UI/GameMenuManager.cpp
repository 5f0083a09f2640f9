#include "Game/UI/GameMenuManager.h"

#include <algorithm>

#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Game/UI/MenuComponent.h"
#include "Game/UI/MenuLevels.h"
#include "Graphics/Renderable.h"
#include "Space/Space.h"

void GameMenuManager::AddMenu(MenuComponent* menu)
{
    if (menu && std::find(mMenus.begin(), mMenus.end(), menu) == mMenus.end())
        mMenus.push_back(menu);
}

void GameMenuManager::RemoveMenu(MenuComponent* menu)
{
    mMenus.erase(std::remove(mMenus.begin(), mMenus.end(), menu), mMenus.end());
}

// By index: a menu action may shut components down, which takes them off the list.
void GameMenuManager::UpdateMenus()
{
    for (size_t i = 0; i < mMenus.size(); ++i)
    {
        MenuComponent* menu = mMenus[i];
        const GameObject* owner = menu->GetOwner();
        if (owner && owner->GetSpace() && owner->GetSpace()->IsEnabled())
            menu->Update();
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
