#pragma once
#include "Engine/State.h"

class MovementMachine;

// A state of the player's movement machine: 0.4 s in which the board dash slows down and, when the
// trigger asked for it, the player is brought to the trigger's height.
class HoverBoardEntryStateRecovery : public State
{
    VORLUNE_TYPE(HoverBoardEntryStateRecovery, "State")

public:
    static constexpr float kSlowDown = 60.0f;    // speed lost per frame, not per second
    static constexpr float kAlignSpeed = 250.0f; // units per second toward the target height
    static constexpr float kAlignMargin = 25.0f;
    static constexpr float kDuration = 0.4f;

    HoverBoardEntryStateRecovery() : State("HoverBoardEntryStateRecovery") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;

    bool mAlignHeight = false; // set by a trigger that resets the vertical speed; never cleared
    float mTargetHeight = 0.0f; // world y
    MovementMachine* mMachine = nullptr;
};
