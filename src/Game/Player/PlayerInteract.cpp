/*
 * Holds the player in one pose and asks for PlayerIdle once kLength has passed, reading no input
 * itself.
 */
#include "Game/Player/PlayerInteract.h"

#include "Game/Player/MovementMachine.h"

void PlayerInteract::Enter()
{
    mTimeInState = 0.0f;
    if (mMachine)
        mMachine->PlayAnimation("Tavik_Purification/Tavik_Purification_2", false);
}

void PlayerInteract::Update()
{
    if (mMachine && mTimeInState > kLength)
        mMachine->ChangeState("PlayerIdle");
}
