#pragma once
#include "Core/IBase.h"

class StateMachine;

// One state of a state machine, named by its class name.
class State : public IBase
{
    VORLUNE_TYPE(State, "IBase")

public:
    State() { name = "State"; }
    explicit State(const char* defaultName) { name = defaultName; }

    virtual void Enter() {}
    virtual void Update() {}
    virtual void Exit() {}

    StateMachine* mMachine = nullptr;
};
