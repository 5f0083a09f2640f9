#pragma once
#include "Game/Enemies/BasicEnemyState.h"

class BasicEnemyMachine;

// Patrol between the bounds around where it began, turning at walls and ledges, until the player
// is seen (chase) or leaves the detection box (wander). In arena mode it stands.
class BasicEnemyDoPath : public BasicEnemyState
{
    VORLUNE_TYPE(BasicEnemyDoPath, "State")

public:
    BasicEnemyDoPath() : BasicEnemyState("DoPath") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void OnCollisionStarted(GameObject* other) override;

    float mRightBound = 0.0f;
    float mLeftBound = 0.0f;
    bool mLedgeLatch = false; // one turn per ledge

private:
    BasicEnemyMachine* mBasic = nullptr;
};
