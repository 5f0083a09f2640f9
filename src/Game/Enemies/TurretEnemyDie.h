#pragma once
#include "Game/Enemies/TurretEnemyState.h"

// The death animation, then the debris; its Exit removes the pool, the arena entry and the turret.
class TurretEnemyDie : public TurretEnemyState
{
    VORLUNE_TYPE(TurretEnemyDie, "TurretEnemyState")

public:
    TurretEnemyDie() : TurretEnemyState("TurretEnemyDie") {}

    void Enter() override;
    void Update() override;
    void Exit() override;

    bool mDone = false;
};
