/*
 * Runs a set of owned states, at most one of them current. ChangeState and SetNextState only write
 * mNextState; Update carries out the switch and ticks the current state, and collisions go to that
 * state alone. Shutdown and the destructor call each state's Shutdown before deleting it, whereas
 * DeleteStates deletes directly.
 */
#include "Engine/StateMachine.h"

#include <algorithm>

#include "Core/Factory.h"
#include "Engine/State.h"

StateMachine::StateMachine()
{
    name = "StateMachine";
}

StateMachine::StateMachine(const char* defaultName)
{
    name = defaultName ? defaultName : "StateMachine";
}

StateMachine::~StateMachine()
{
    ShutdownStates();
}

// Only the name and the states are carried over; the current and next state, owner and brain are
// not.
StateMachine* StateMachine::CloneMachine()
{
    StateMachine* copy = Factory::Instance()->Create<StateMachine>();
    // The name is the machine's identity in its brain and in files: without it every plain copy
    // would be "StateMachine", and a brain could keep only one of them.
    copy->name = name;
    copy->CopyStatesFrom(this);
    return copy;
}

void StateMachine::OnCollisionStarted(GameObject* other)
{
    if (mCurrentState)
        mCurrentState->OnCollisionStarted(other);
}

void StateMachine::OnCollisionPersisted(GameObject* other)
{
    if (mCurrentState)
        mCurrentState->OnCollisionPersisted(other);
}

void StateMachine::OnCollisionEnded(GameObject* other)
{
    if (mCurrentState)
        mCurrentState->OnCollisionEnded(other);
}

void StateMachine::Initialize()
{
    for (State* state : mStates)
    {
        // The owner may have been set after the states were added, so it is handed out again. No
        // state is entered here.
        state->mOwner = mOwner;
        state->Initialize();
    }
}

void StateMachine::Update()
{
    // With A current and B requested, one Update runs A's Exit, B's Enter and B's Tick. The first
    // switch has no current state, so only Enter and Tick run. A request made inside Enter or Tick
    // waits for the next Update.
    if (mNextState && mNextState != mCurrentState)
    {
        if (mCurrentState)
            mCurrentState->Exit();
        mPreviousState = mCurrentState;
        mCurrentState = mNextState;
        mCurrentState->Enter();
    }
    if (mCurrentState)
        mCurrentState->Tick();
}

void StateMachine::Shutdown()
{
    ShutdownStates();
}

void StateMachine::ShutdownStates()
{
    for (State* state : mStates)
        state->Shutdown();
    ForgetStates();
}

void StateMachine::DeleteStates()
{
    ForgetStates();
}

void StateMachine::ForgetStates()
{
    // The list is emptied and the pointers are nulled before the first delete, so the machine
    // never holds a pointer to a deleted state. A second call finds nothing to delete.
    std::vector<State*> states;
    states.swap(mStates);
    mInitialState = mCurrentState = mPreviousState = mNextState = nullptr;
    for (State* state : states)
        delete state;
}

void StateMachine::AddState(State* state)
{
    if (!state || FindState(state->GetName()))
        return;
    state->mOwner = mOwner;
    state->mMachine = this;
    mStates.push_back(state);
}

State* StateMachine::FindState(const char* stateName) const
{
    return stateName ? FindState(std::string(stateName)) : nullptr;
}

State* StateMachine::FindState(const std::string& stateName) const
{
    for (State* state : mStates)
        if (state->GetName() == stateName)
            return state;
    return nullptr;
}

void StateMachine::ChangeState(const char* stateName)
{
    mNextState = FindState(stateName);
}

void StateMachine::ChangeState(const std::string& stateName)
{
    mNextState = FindState(stateName);
}

void StateMachine::SetNextState(State* state)
{
    // Unlike ChangeState with an unknown name, a null or foreign state leaves a pending request in
    // place.
    if (state && std::find(mStates.begin(), mStates.end(), state) != mStates.end())
        mNextState = state;
}

std::string StateMachine::GetCurrentStateName() const
{
    return mCurrentState ? mCurrentState->GetName() : std::string();
}

void StateMachine::CopyStatesFrom(const StateMachine* other)
{
    if (!other || other == this)
        return;
    for (const State* source : other->mStates)
    {
        State* copy = Factory::Instance()->Create<State>();
        *copy = *source;
        // The name must be assigned before this call, since AddState compares names. Assignment
        // does not copy mMachine, so it equals this only if AddState took the copy. If "Idle" is
        // held here and the other machine has "Idle" and "Run", only "Run" is added.
        AddState(copy);
        if (copy->mMachine != this)
            delete copy; // a name already held here
    }
}
