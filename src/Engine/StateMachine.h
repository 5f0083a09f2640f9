#pragma once
#include <string>
#include <vector>

#include "Core/IBase.h"

class State;

// States switched by name: a request only records the next state; the switch runs at the next update.
class StateMachine : public IBase
{
    VORLUNE_TYPE(StateMachine, "IBase")

public:
    StateMachine();
    explicit StateMachine(const char* defaultName);
    ~StateMachine() override;

    // Takes ownership of the state.
    void AddState(State* state);
    // The state of that name, or null.
    State* FindState(const std::string& stateName) const;
    // A name the machine does not hold cancels a pending switch.
    void ChangeState(const std::string& stateName);
    virtual void Update();

    State* GetCurrentState() const { return mCurrentState; }
    State* GetNextState() const { return mNextState; }

    std::vector<State*> mStates;
    State* mCurrentState = nullptr;
    State* mPreviousState = nullptr;
    State* mNextState = nullptr;
};
