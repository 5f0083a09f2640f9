#pragma once
#include <glm/vec3.hpp>

#include "Engine/State.h"

class FlyingEnemyMachine;

// A beaten bird flying off spinning, then bursting into pieces; contacts are ignored.
class FlyingEnemyDie : public State
{
    VORLUNE_TYPE(FlyingEnemyDie, "State")

public:
    FlyingEnemyDie() : State("FlyingEnemyDie") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;

    FlyingEnemyMachine* mBird = nullptr;
    glm::vec3 mFlyOff{0.0f};
    bool mDone = false;
};
