#pragma once
#include "Game/Enemies/TurretEnemyState.h"

// Aims while the magazine fills again.
class TurretEnemyReload : public TurretEnemyState
{
    VORLUNE_TYPE(TurretEnemyReload, "TurretEnemyState")

public:
    TurretEnemyReload() : TurretEnemyState("TurretEnemyReload") {}

    void Enter() override;
    void Update() override;
};
