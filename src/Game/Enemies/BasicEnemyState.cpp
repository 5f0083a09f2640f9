/*
 * Gives enemy states their typed machine, the frame time and a shared turn.
 */
#include "Game/Enemies/BasicEnemyState.h"

#include "Engine/FRC.h"
#include "Game/Enemies/BasicEnemyCore.h"

void BasicEnemyState::Initialize()
{
    State::Initialize();
    // Null when the machine isn't a BasicEnemyCore.
    mEnemy = dynamic_cast<BasicEnemyCore*>(mMachine);
}

float BasicEnemyState::FrameTime()
{
    return static_cast<float>(FRC::Instance()->GetDeltaTime());
}

void BasicEnemyState::TurnWithDirection() const
{
    mEnemy->mDirection = -mEnemy->mDirection;
    mEnemy->TurnAround();
}
