/*
 * Starts the death animation, then lets the time alone trigger the respawn, even without a
 * machine.
 */
#include "Game/Player/PlayerDie.h"

#include "Game/Player/Checkpoint.h"
#include "Game/Player/MovementMachine.h"

void PlayerDie::Enter()
{
    mTimeInState = 0.0f;
    if (mMachine)
        mMachine->PlayAnimation("Tavik_Death", false);
}

void PlayerDie::Update()
{
    if (mTimeInState > kRespawnDelay)
        Checkpoint::Respawn();
}
