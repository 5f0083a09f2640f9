#include "Game/UI/MenuComponent.h"

#include "Game/UI/GameMenuManager.h"

void MenuComponent::Initialize()
{
    GameMenuManager::Instance()->AddMenu(this);
}

void MenuComponent::Shutdown()
{
    GameMenuManager::Instance()->RemoveMenu(this);
}
