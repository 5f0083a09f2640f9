#pragma once
#include "Engine/State.h"

class SimpleMovementMachine;
class TransformComponent;

// The simple player standing: a jump, a direction or nothing.
class SimplePlayerIdle : public State
{
    VORLUNE_TYPE(SimplePlayerIdle, "State")

public:
    SimplePlayerIdle() : State("SimplePlayerIdle") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;

    TransformComponent* mTransform = nullptr;
    SimpleMovementMachine* mMachine = nullptr;
};
