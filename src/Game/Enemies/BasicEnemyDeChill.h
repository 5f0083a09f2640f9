#pragma once
#include "Game/Enemies/BasicEnemyState.h"

class BasicEnemyMachine;

// Wandering while the player is far: a walk of the wandering distance, a wait, now and then a turn.
class BasicEnemyDeChill : public BasicEnemyState
{
    VORLUNE_TYPE(BasicEnemyDeChill, "State")

public:
    BasicEnemyDeChill() : BasicEnemyState("DeChill") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;
    // Walls, and platforms met while walking, turn it.
    void OnCollisionStarted(GameObject* other) override;

    float mWalkedDistance = 0.0f;
    bool mWalking = false;

private:
    BasicEnemyMachine* mBasic = nullptr;
};
