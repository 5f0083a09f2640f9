#pragma once
#include <vector>

#include "Engine/LogicComponent.h"

class StateMachine;

// Holds and runs an object's state machines; owns them.
class BrainComponent : public LogicComponent
{
    VORLUNE_TYPE(BrainComponent, "IComp")

public:
    BrainComponent() : LogicComponent("BrainComponent") {}
    ~BrainComponent() override;

    std::vector<StateMachine*> mStateMachines;
};
