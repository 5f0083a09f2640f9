#pragma once
#include "Game/Enemies/ChargerEnemyState.h"

// Dazed after ramming: turns about half-way through, hands the ticket over at the end.
class ChargerEnemyStunned : public ChargerEnemyState
{
    VORLUNE_TYPE(ChargerEnemyStunned, "ChargerEnemyState")

public:
    ChargerEnemyStunned() : ChargerEnemyState("ChargerEnemyStunned") {}

    void Enter() override;
    void Update() override;
    void OnCollisionStarted(GameObject* other) override;

    bool mTurned = false;
};
