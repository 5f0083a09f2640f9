#pragma once
#include "Game/Enemies/TurretEnemyState.h"

// Three bullets at once, fanned out, then the reload.
class TurretEnemyShootCone : public TurretEnemyState
{
    VORLUNE_TYPE(TurretEnemyShootCone, "TurretEnemyState")

public:
    TurretEnemyShootCone() : TurretEnemyState("TurretEnemyShootCone") {}

    void Enter() override;
    void Update() override;

    GameObject* mLastBullet = nullptr;
};
