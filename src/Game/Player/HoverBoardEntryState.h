#pragma once
#include "Engine/State.h"

class MovementMachine;

// A state of the player's movement machine: one frame that launches the board dash.
class HoverBoardEntryState : public State
{
    VORLUNE_TYPE(HoverBoardEntryState, "State")

public:
    static constexpr float kDashSpeed = 1900.0f;

    HoverBoardEntryState() : State("HoverBoardEntryState") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;

    MovementMachine* mMachine = nullptr;
};
