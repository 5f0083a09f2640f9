#pragma once
#include <glm/vec2.hpp>

#include "Engine/State.h"

class GasEnemyMachine;

// A single hop toward the middle of the group's area, its length drawn at random, kept inside the
// area and clear of the other toads; ends on landing.
class GasEnemyJump : public State
{
    VORLUNE_TYPE(GasEnemyJump, "State")

public:
    GasEnemyJump() : State("GasEnemyJump") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void Exit() override;
    void OnCollisionStarted(GameObject* other) override;

    // The hop's horizontal speed: drawn between the jump velocities, halved until it stays
    // inside the area, and drawn again (four times at most) until it lands clear of the others.
    float PickJumpVelocity(bool towardRight) const;

    GasEnemyMachine* mToad = nullptr;
    glm::vec2 mLandingPoint{0.0f};
    float mHoldClock = 0.0f;
    float mLastVerticalSpeed = 0.0f;
    bool mStarted = false;
    bool mFalling = false;
    bool mRecoveryPlayed = false;
};
