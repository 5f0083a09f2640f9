#pragma once
#include "Engine/State.h"

class SimpleMovementMachine;

// The simple player in the air: steers freely, jumps once more, lands on a platform.
class SimplePlayerJumping : public State
{
    VORLUNE_TYPE(SimplePlayerJumping, "State")

public:
    SimplePlayerJumping() : State("SimplePlayerJumping") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void OnCollisionStarted(GameObject* other) override;
    void OnCollisionPersisted(GameObject* /*other*/) override {}

    SimpleMovementMachine* mMachine = nullptr;
    bool mDoubleJumped = false;
};
