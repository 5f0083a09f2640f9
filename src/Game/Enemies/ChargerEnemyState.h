#pragma once
#include "Engine/State.h"

class ChargerEnemyMachine;

// What the charger's states share: the link to their machine and the animation and move steps.
class ChargerEnemyState : public State
{
    VORLUNE_TYPE(ChargerEnemyState, "State")

public:
    explicit ChargerEnemyState(const char* stateName) : State(stateName) {}

    // Machine link; time in state 0.
    void Initialize() override;

    ChargerEnemyMachine* mCharger = nullptr;

protected:
    static float FrameTime();
    // Nothing without a skeleton or without that animation.
    void Play(const char* animation, bool loop) const;
    void PlayUnlessPlaying(const char* animation, bool loop) const;
    bool IsPlaying(const char* animation) const;
    // x += step at y and depth 0.
    void MoveX(float step) const;
};
