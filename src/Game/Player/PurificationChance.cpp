/*
 * Turns the player's health into a purification chance that is better the weaker the player is.
 */
#include "Game/Player/PurificationChance.h"

#include "Core/GameObject.h"
#include "Game/Player/Health.h"
#include "Space/Scene.h"
#include "Space/Space.h"

int GetPurificationChance()
{
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* player = first ? first->FindObjectByName("Player") : nullptr;
    Health* health = player ? player->GetComponent<Health>() : nullptr;
    if (!health)
        return 100;
    // The cast drops the fraction: a health of 75.9 gives 25.
    if (health->mHealth > 10.0f)
        return 100 - static_cast<int>(health->mHealth);
    return 90;
}
