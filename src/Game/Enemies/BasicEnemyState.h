#pragma once
#include "Engine/State.h"

class BasicEnemyCore;

// A state of a basic melee enemy: keeps its machine as the shared core and reads the frame time.
class BasicEnemyState : public State
{
public:
    explicit BasicEnemyState(const char* stateName) : State(stateName) {}

    // The time in state back to 0 and the machine kept.
    void Initialize() override;

protected:
    static float FrameTime();
    // Turn with direction: the walking sign flips with the facing.
    void TurnWithDirection() const;

    BasicEnemyCore* mEnemy = nullptr;
};
