#pragma once
#include "Engine/LogicComponent.h"

// Puts the player on the hoverboard.
class TriggerHoverBoard : public LogicComponent
{
    VORLUNE_TYPE(TriggerHoverBoard, "LogicComponent")

public:
    TriggerHoverBoard() : LogicComponent("TriggerHoverBoard") {}
};
