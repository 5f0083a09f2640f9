#pragma once
#include "Core/IBase.h"

class GameObject;
class StateMachine;

// One mode of a state machine, named by its class name, with the time spent in it. The machine
// calls Enter and Exit only when it switches.
class State : public IBase
{
    VORLUNE_TYPE(State, "IBase")

public:
    State() : State("State") {}
    // A null name gives "unnamed".
    explicit State(const char* stateName);
    State(const State& other) = default;
    // Copies the name and the time in state only.
    State& operator=(const State& other);

    virtual void OnCollisionStarted(GameObject* /*other*/) {}
    virtual void OnCollisionPersisted(GameObject* /*other*/) {}
    virtual void OnCollisionEnded(GameObject* /*other*/) {}
    // Start of play: the timer goes back to 0.
    virtual void Initialize();
    virtual void Shutdown() {}
    // The timer grows by the frame time, then Update runs.
    virtual void Tick();
    virtual void Enter() {}
    virtual void Update() {}
    virtual void Exit() {}
    virtual bool Edit() { return false; }

    StateMachine* GetMachine() const { return mMachine; }
    GameObject* GetOwner() const { return mOwner; }
    float GetTimeInState() const { return mTimeInState; }

    StateMachine* mMachine = nullptr;
    GameObject* mOwner = nullptr;
    float mTimeInState = 0.0f; // seconds
};
