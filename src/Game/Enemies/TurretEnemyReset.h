#pragma once
#include "Game/Enemies/TurretEnemyState.h"

// Hurt: applies the stored damage, rolls for purification when beaten.
class TurretEnemyReset : public TurretEnemyState
{
    VORLUNE_TYPE(TurretEnemyReset, "TurretEnemyState")

public:
    TurretEnemyReset() : TurretEnemyState("TurretEnemyReset") {}

    void Enter() override;
    void Update() override;
    void Exit() override;
};
