#pragma once
#include "Game/Enemies/ChargerEnemyState.h"

// The run: a wait of the preparation time, then a run at growing speed that hurts the player once
// and ends only against a wall or a platform.
class ChargerEnemyCharge : public ChargerEnemyState
{
    VORLUNE_TYPE(ChargerEnemyCharge, "ChargerEnemyState")

public:
    ChargerEnemyCharge() : ChargerEnemyState("ChargerEnemyCharge") {}

    void Enter() override;
    void Update() override;
    void OnCollisionStarted(GameObject* other) override;

    bool mHitDone = false;
    bool mRunning = false;
    bool mAttackPlaying = false;
    bool mAttackDone = false;
    float mSpeed = 0.0f;
};
