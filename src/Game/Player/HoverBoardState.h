#pragma once
#include "Engine/State.h"

// A state of the player's movement machine: riding the hoverboard.
class HoverBoardState : public State
{
    VORLUNE_TYPE(HoverBoardState, "State")

public:
    HoverBoardState() : State("HoverBoardState") {}
};
