#pragma once
#include "Game/Enemies/TurretEnemyState.h"

// One bullet near the end of the attack animation; the spread follows when few rounds are left.
class TurretEnemyShoot : public TurretEnemyState
{
    VORLUNE_TYPE(TurretEnemyShoot, "TurretEnemyState")

public:
    TurretEnemyShoot() : TurretEnemyState("TurretEnemyShoot") {}

    void Enter() override;
    void Update() override;

    GameObject* mLastBullet = nullptr;
};
