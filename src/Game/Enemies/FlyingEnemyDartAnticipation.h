#pragma once
#include "Engine/State.h"

class FlyingEnemyMachine;

// The whole anticipation animation before a dive, turned toward the player.
class FlyingEnemyDartAnticipation : public State
{
    VORLUNE_TYPE(FlyingEnemyDartAnticipation, "State")

public:
    FlyingEnemyDartAnticipation() : State("FlyingEnemyDartAnticipation") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void OnCollisionStarted(GameObject* other) override;

    FlyingEnemyMachine* mBird = nullptr;
    float mClock = 0.0f;  // seconds
    float mLength = 0.0f; // seconds; -1 without an animation
};
