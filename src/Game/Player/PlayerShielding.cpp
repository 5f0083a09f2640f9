/*
 * Plays the shield animation once and returns to PlayerIdle after more than 0.8 s.
 */
#include "Game/Player/PlayerShielding.h"

#include "Game/Player/MovementMachine.h"

void PlayerShielding::Enter()
{
    mTimeInState = 0.0f;
    if (mMachine)
        mMachine->PlayAnimation("Tavik_Shield", false);
}

void PlayerShielding::Update()
{
    if (mMachine && mTimeInState > 0.8f)
        mMachine->ChangeState("PlayerIdle");
}
