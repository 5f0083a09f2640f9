#pragma once
#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: the special attack that spends the call meter.
class TheCall : public PlayerState
{
    VORLUNE_TYPE(TheCall, "State")

public:
    TheCall() : PlayerState("TheCall") {}

    static constexpr float kFailedLength = 0.5f;
    static constexpr float kLoopStart = 0.3f;
    static constexpr float kBlastTime = 1.5f;
    static constexpr float kLength = 3.0f;
    static constexpr float kDamagePerLevel = 6.0f;

    void Enter() override;
    void Update() override;
    void Exit() override;

    int mLevel = 0;
    bool mLoopStarted = false;
    bool mHitDone = false;

private:
    void Blast();
};
