#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: mounting the hoverboard.
class HoverBoardEntryState : public State
{
    VORLUNE_TYPE(HoverBoardEntryState, "State")

public:
    HoverBoardEntryState() : State("HoverBoardEntryState") {}
};
