/*
 * Runs while the platform is solid, and changes to PlatformGhosted when the player is below it or
 * asks to drop. The drop needs the player's machine, found in Initialize; the position test does
 * not.
 */
#include "Game/Camera/PlatformNormal.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Game/Camera/PlatformMachine.h"
#include "Physics/Collider.h"
#include "Space/Scene.h"
#include "Space/Space.h"

void PlatformNormal::Initialize()
{
    State::Initialize();
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* player = first ? first->FindObjectByName("Player") : nullptr;
    auto* brain = player ? player->GetComponent<BrainComponent>() : nullptr;
    mPlayerMachine = brain ? brain->FindMachine("MovementMachine") : nullptr;
}

void PlatformNormal::Enter()
{
    mPlatform->SetGroup("Platform");
}

void PlatformNormal::Update()
{
    PlatformMachine& platform = *mPlatform;
    // A platform saved passable turns solid once it has been here long enough.
    if (mTimeInState > 1.0f && platform.IsInGroup("PlatformGhost"))
        platform.SetGroup("Platform");
    platform.mDropTimer += static_cast<float>(FRC::Instance()->GetDeltaTime());

    // Centres are compared here, while PlatformGhosted waits for the feet. With a player 60 high
    // and a platform at 0, it turns passable below 0 and solid above 30, so it does not flicker in
    // between.
    const float playerY = platform.mPlayerCollider->GetTransform().GetWorldPosition().y;
    const float platformY = platform.mCollider->GetTransform().GetWorldPosition().y;
    if (playerY < platformY)
        platform.ChangeState("PlatformGhosted");

    if (!mPlayerMachine || mPlayerMachine->GetCurrentStateName() == "PlayerPurification")
        return;
    const InputManager* input = InputManager::Instance();
    // On the pad, stick down and A count only together.
    const bool padDrop = input->mLeftStickY < -InputManager::kStickThreshold &&
                         input->IsPadButtonPressed(SDL_CONTROLLER_BUTTON_A);
    if (input->IsKeyPressed(SDL_SCANCODE_S) || padDrop)
    {
        // Reset here so that PlatformGhosted measures its minimum time since the drop from this
        // press.
        platform.mDropTimer = 0.0f;
        platform.ChangeState("PlatformGhosted");
    }
}
