#pragma once
#include "Game/Enemies/BasicEnemyState.h"

// Dying: the kill reward, the death animation, then the body bursts into its four debris pieces
// and the enemy object is destroyed.
class BasicEnemyDie : public BasicEnemyState
{
    VORLUNE_TYPE(BasicEnemyDie, "State")

public:
    static constexpr const char* kDebris[4] = {"BasicArms", "BasicBody", "BasicHead", "BasicLegs"};

    BasicEnemyDie() : BasicEnemyState("Die") {}

    void Enter() override;
    void Update() override;

    float mElapsed = 0.0f;
    float mDeathLength = 0.0f; // seconds; -1 when no animation plays

protected:
    explicit BasicEnemyDie(const char* stateName) : BasicEnemyState(stateName) {}
    virtual void Reward();
    // The animation is over: arena, debris, destruction.
    virtual void Finish();
    // Each piece at its offset and with the enemy's facing when spread; otherwise all at the
    // enemy's position, facing as their archetypes do.
    void BurstIntoDebris(bool spread) const;
    void DestroyEnemy() const;

private:
    bool mFinished = false;
};
