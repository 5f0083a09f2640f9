/*
 * Caches the machine and transform for the player's states; a machine of another class leaves a
 * null pointer.
 */
#include "Game/Player/PlayerState.h"

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/MovementMachine.h"

void PlayerState::Initialize()
{
    State::Initialize();
    mMachine = dynamic_cast<MovementMachine*>(State::mMachine);
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
}
