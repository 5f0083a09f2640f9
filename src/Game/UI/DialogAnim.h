#pragma once
#include "Engine/LogicComponent.h"

// A tutorial demonstration beside a dialogue.
class DialogAnim : public LogicComponent
{
    VORLUNE_TYPE(DialogAnim, "LogicComponent")

public:
    DialogAnim() : LogicComponent("DialogAnim") {}
};
