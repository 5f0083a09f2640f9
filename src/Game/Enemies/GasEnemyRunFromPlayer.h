#pragma once
#include "Engine/State.h"
#include "Engine/Timer.h"

class GasEnemyMachine;

// The flight after a hit: fixed hops away from the player leaving a trail of clouds, turning back
// at a platform's edge, until the toad lands 300 units away.
class GasEnemyRunFromPlayer : public State
{
    VORLUNE_TYPE(GasEnemyRunFromPlayer, "State")

public:
    GasEnemyRunFromPlayer() : State("GasEnemyRunFromPlayer") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void Exit() override;
    void OnCollisionStarted(GameObject* other) override;

    GasEnemyMachine* mToad = nullptr;
    float mDirection = 1.0f; // +1 fleeing right, -1 left
    bool mTurned = false;    // turned back at an edge: kept until back in the area
    bool mLanded = false;
    Timer mHopTimer;
};
