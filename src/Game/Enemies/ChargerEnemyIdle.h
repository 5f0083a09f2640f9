#pragma once
#include "Game/Enemies/ChargerEnemyState.h"

// Wandering: waits, walks one way, waits again; charges when it sees the player with the ticket.
class ChargerEnemyIdle : public ChargerEnemyState
{
    VORLUNE_TYPE(ChargerEnemyIdle, "ChargerEnemyState")

public:
    ChargerEnemyIdle() : ChargerEnemyState("ChargerEnemyIdle") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void OnCollisionStarted(GameObject* other) override;

    float mWalkedDistance = 0.0f;
    bool mPickDirection = true;
    bool mWalking = false;
};
