#pragma once
#include <glm/vec4.hpp>

#include "Game/Enemies/BasicEnemyState.h"

// Taking a hit: tinted red, the stored damage applied, then knocked back beside the player over
// the hit's knock-back time, or, when beaten, on to death or purification.
class BasicEnemyReset : public BasicEnemyState
{
    VORLUNE_TYPE(BasicEnemyReset, "State")

public:
    static constexpr const char* kDamageParticles = "./data/Particles/EnemyDamage.json";
    static constexpr float kKnockbackGap = 100.0f; // beyond the hitter's width

    BasicEnemyReset() : BasicEnemyState("Reset") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void Exit() override;

    // Where the knock-back ends relative to the player: in the player's facing, or away from the
    // player for a radial hit.
    static float KnockbackOffset(float hitterWidth, bool radial, bool playerFacesRight, float enemyX, float playerX);
    // Speed that covers the distance in the time; 0 for no time.
    static float KnockbackSpeed(float distance, float seconds);

    float mKnockbackSpeed = 0.0f;
    glm::vec4 mSavedColor{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    explicit BasicEnemyReset(const char* stateName) : BasicEnemyState(stateName) {}
    // Beaten in Enter, after death or purification was requested.
    virtual void OnBeaten() {}
    // The knock-back is over and the enemy lives.
    virtual void OnRecovered();

private:
    void StartKnockback();
};
