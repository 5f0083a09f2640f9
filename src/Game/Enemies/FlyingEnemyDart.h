#pragma once
#include "Engine/State.h"

class FlyingEnemyMachine;

// The dive: half a circle through the player at a fixed step per frame, striking it once.
class FlyingEnemyDart : public State
{
    VORLUNE_TYPE(FlyingEnemyDart, "State")

public:
    FlyingEnemyDart() : State("FlyingEnemyDart") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void OnCollisionStarted(GameObject* other) override;

    FlyingEnemyMachine* mBird = nullptr;
    float mAngle = 0.0f; // radians
    bool mStruck = false;
    bool mTurning = false; // set: the angle grows
};
