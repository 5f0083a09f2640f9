#include "Engine/BrainComponent.h"

#include "Engine/StateMachine.h"

BrainComponent::~BrainComponent()
{
    for (StateMachine* machine : mStateMachines)
        delete machine;
}
