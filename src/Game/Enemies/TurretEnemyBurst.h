#pragma once
#include "Game/Enemies/TurretEnemyState.h"

// Arena mode's shooting, under the single shot's name: one bullet per frame until the rounds are gone.
class TurretEnemyBurst : public TurretEnemyState
{
    VORLUNE_TYPE(TurretEnemyBurst, "TurretEnemyState")

public:
    TurretEnemyBurst() : TurretEnemyState("TurretEnemyShoot") {}

    void Enter() override;
    void Update() override;

    GameObject* mLastBullet = nullptr;
};
