#pragma once
#include "Game/Enemies/BasicEnemyState.h"

// The melee attack in four phases: a step back, a shudder, a lunge that hits the player at most
// once, and a rest after which the enemy looks both ways. The ticketed member shares the first
// three phases and rests by its own rule (override Rest).
class BasicEnemyAttack : public BasicEnemyState
{
    VORLUNE_TYPE(BasicEnemyAttack, "State")

public:
    static constexpr float kShakeSpeed = 200.0f; // units per second, alternating

    BasicEnemyAttack() : BasicEnemyState("Attack") {}

    void Enter() override;
    // The first phase whose flag is set runs; none set is the rest.
    void Update() override;

    void BackStep();
    void Shake();
    void Lunge();
    // After the cooldown: turn, then attack again toward whichever side holds the player, or chase
    // what is seen, or stand.
    virtual void Rest();

    bool mBackStep = true;
    bool mHitDelivered = false;
    bool mAnimationStarted = false;
    bool mLunging = false;
    bool mShaking = false;
    float mDistance = 0.0f;
    float mLungeTime = 0.0f;
    float mShakeSign = 1.0f;

protected:
    explicit BasicEnemyAttack(const char* stateName) : BasicEnemyState(stateName) {}
};
