#pragma once
#include <string>
#include <vector>

#include "Core/IBase.h"

class BrainComponent;
class GameObject;
class State;

// Named states switched by name: a request only records the next state, and the switch (old Exit,
// new Enter) runs at the start of the next Update, where the new state then ticks. Owns its states.
class StateMachine : public IBase
{
    VORLUNE_TYPE(StateMachine, "IBase")

public:
    StateMachine();
    explicit StateMachine(const char* defaultName);
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    // Shuts down and deletes every state left.
    ~StateMachine() override;

    // A plain StateMachine from the factory with this name and plain copies of the states; the
    // caller owns it.
    virtual StateMachine* CloneMachine();
    // Passed to the current state, when there is one.
    virtual void OnCollisionStarted(GameObject* other);
    virtual void OnCollisionPersisted(GameObject* other);
    virtual void OnCollisionEnded(GameObject* other);
    // Gives every state the machine's owner, then initialises it, in order.
    virtual void Initialize();
    // The pending switch, then the current state's Tick.
    virtual void Update();
    // Every state shut down and deleted; no initial, current or next state.
    virtual void Shutdown();
    virtual bool Edit() { return false; }

    // Takes ownership. Null and states whose name is already held are not added (the caller keeps
    // those).
    void AddState(State* state);
    // The first state of exactly that name; null for none or a null name.
    State* FindState(const char* stateName) const;
    State* FindState(const std::string& stateName) const;
    // Next state = the state of that name; an unknown name cancels a pending switch.
    void ChangeState(const char* stateName);
    void ChangeState(const std::string& stateName);
    // Only a state this machine holds is taken.
    void SetNextState(State* state);
    // "" without a current state.
    std::string GetCurrentStateName() const;
    // Appends plain factory States with the other machine's state names and times.
    void CopyStatesFrom(const StateMachine* other);
    // Deletes every state without its Shutdown.
    void DeleteStates();

    State* GetCurrentState() const { return mCurrentState; }
    State* GetNextState() const { return mNextState; }
    State* GetInitialState() const { return mInitialState; }
    const std::vector<State*>& GetStates() const { return mStates; }
    BrainComponent* GetBrain() const { return mBrain; }
    GameObject* GetOwner() const { return mOwner; }

    BrainComponent* mBrain = nullptr;
    GameObject* mOwner = nullptr;
    std::vector<State*> mStates;
    State* mInitialState = nullptr;
    State* mCurrentState = nullptr;
    // The state switched away from last.
    State* mPreviousState = nullptr;
    // Stays set after the switch, so asking for the current state again changes nothing.
    State* mNextState = nullptr;

private:
    void ShutdownStates();
    void ForgetStates();
};
