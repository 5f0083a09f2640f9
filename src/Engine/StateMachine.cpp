#include "Engine/StateMachine.h"

#include "Engine/State.h"

StateMachine::StateMachine()
{
    name = "StateMachine";
}

StateMachine::StateMachine(const char* defaultName)
{
    name = defaultName;
}

StateMachine::~StateMachine()
{
    for (State* state : mStates)
        delete state;
}

void StateMachine::AddState(State* state)
{
    if (!state)
        return;
    state->mMachine = this;
    mStates.push_back(state);
}

State* StateMachine::FindState(const std::string& stateName) const
{
    for (State* state : mStates)
        if (state->GetName() == stateName)
            return state;
    return nullptr;
}

void StateMachine::ChangeState(const std::string& stateName)
{
    mNextState = FindState(stateName);
}

void StateMachine::Update()
{
    if (mNextState)
    {
        if (mCurrentState)
            mCurrentState->Exit();
        mPreviousState = mCurrentState;
        mCurrentState = mNextState;
        mNextState = nullptr;
        mCurrentState->Enter();
    }
    if (mCurrentState)
        mCurrentState->Update();
}
