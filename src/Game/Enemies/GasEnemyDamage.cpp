/*
 * Loops the hurt animation and, after more than half a second in the state, sends the toad running
 * from the player.
 */
#include "Game/Enemies/GasEnemyDamage.h"

#include "Game/Enemies/GasEnemyMachine.h"

void GasEnemyDamage::Initialize()
{
    State::Initialize();
    mToad = dynamic_cast<GasEnemyMachine*>(mMachine);
}

void GasEnemyDamage::Enter()
{
    mTimeInState = 0.0f;
    if (mToad)
        mToad->PlayLooped("Gas_Damage");
}

void GasEnemyDamage::Update()
{
    if (mToad && mTimeInState > 0.5f)
        mToad->ChangeState("GasEnemyRunFromPlayer");
}
