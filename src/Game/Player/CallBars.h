#pragma once
#include "Engine/LogicComponent.h"

// The life bar and charge meter display.
class CallBars : public LogicComponent
{
    VORLUNE_TYPE(CallBars, "IComp")

public:
    CallBars() : LogicComponent("CallBars") {}
};
