#pragma once
#include "Game/Enemies/TurretEnemyState.h"

// Watching: aims while the player is in range and shoots once the wait is over and the line of fire is clear.
class TurretEnemyCheckForPlayer : public TurretEnemyState
{
    VORLUNE_TYPE(TurretEnemyCheckForPlayer, "TurretEnemyState")

public:
    TurretEnemyCheckForPlayer() : TurretEnemyState("TurretEnemyCheckForPlayer") {}

    void Enter() override;
    void Update() override;

    GameObject* mNearestObstacle = nullptr;
    float mNearestHit = 0.0f;
};
