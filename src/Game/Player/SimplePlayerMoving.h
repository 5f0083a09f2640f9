#pragma once
#include "Engine/State.h"

class SimpleMovementMachine;
class TransformComponent;

// The simple player walking: speeds up in the held direction, stops dead on a turn.
class SimplePlayerMoving : public State
{
    VORLUNE_TYPE(SimplePlayerMoving, "State")

public:
    SimplePlayerMoving() : State("SimplePlayerMoving") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void Exit() override {}
    // Standing on a platform: back to idle, the jump given back.
    void OnCollisionPersisted(GameObject* other) override;

    TransformComponent* mTransform = nullptr;
    SimpleMovementMachine* mMachine = nullptr;
};
