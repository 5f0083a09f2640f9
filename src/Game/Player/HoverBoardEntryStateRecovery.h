#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: settling onto the hoverboard after mounting it.
class HoverBoardEntryStateRecovery : public State
{
    VORLUNE_TYPE(HoverBoardEntryStateRecovery, "State")

public:
    HoverBoardEntryStateRecovery() : State("HoverBoardEntryStateRecovery") {}
};
