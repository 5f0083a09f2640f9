#pragma once
#include "Engine/LogicComponent.h"

// The training dummy.
class TutorialDummy : public LogicComponent
{
    VORLUNE_TYPE(TutorialDummy, "LogicComponent")

public:
    TutorialDummy() : LogicComponent("TutorialDummy") {}
};
