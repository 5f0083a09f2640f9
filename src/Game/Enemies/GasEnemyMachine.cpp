#include "Game/Enemies/GasEnemyMachine.h"

#include "Core/GameObject.h"
#include "Space/Space.h"

GasEnemyMachine::~GasEnemyMachine()
{
    GasEnemyMachine::Shutdown();
}

void GasEnemyMachine::Shutdown()
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    for (GameObject*& cloud : mGasClouds)
        DestroyHeldObject(space, cloud);
    mGasClouds.clear();
    for (GameObject*& explosion : mExplosions)
        DestroyHeldObject(space, explosion);
    StateMachine::Shutdown();
}
