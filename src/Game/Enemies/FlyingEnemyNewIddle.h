#pragma once
#include "Engine/State.h"

class FlyingEnemyMachine;

// A bird drifting toward its idle target with the flock's shared bob, until the flock picks it.
class FlyingEnemyNewIddle : public State
{
    VORLUNE_TYPE(FlyingEnemyNewIddle, "State")

public:
    FlyingEnemyNewIddle() : State("FlyingEnemyNewIddle") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void OnCollisionStarted(GameObject* other) override;

    FlyingEnemyMachine* mBird = nullptr;

};
