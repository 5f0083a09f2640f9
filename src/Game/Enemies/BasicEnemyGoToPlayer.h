#pragma once
#include "Game/Enemies/BasicEnemyState.h"

// Chasing the seen player at the chase speed, never over a ledge, until it is in the attack box
// (attack) or out of sight or a wall is met (patrol).
class BasicEnemyGoToPlayer : public BasicEnemyState
{
    VORLUNE_TYPE(BasicEnemyGoToPlayer, "State")

public:
    BasicEnemyGoToPlayer() : BasicEnemyState("GoToPlayer") {}

    void Enter() override;
    void Update() override;
    void OnCollisionStarted(GameObject* other) override;

    // The x part of the unit vector toward the player; 0 when they stand on one point.
    static float ChaseSign(float dx, float dy);
};
