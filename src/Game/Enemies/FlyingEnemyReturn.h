#pragma once
#include "Engine/State.h"

class FlyingEnemyMachine;

// The way home along the other half of the dive's circle, after a second's wait unless hit.
class FlyingEnemyReturn : public State
{
    VORLUNE_TYPE(FlyingEnemyReturn, "State")

public:
    FlyingEnemyReturn() : State("FlyingEnemyReturn") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void OnCollisionStarted(GameObject* other) override;
    void Exit() override;

    FlyingEnemyMachine* mBird = nullptr;
    bool mGrowing = false; // set: the angle grows
    bool mDecided = false;
};
