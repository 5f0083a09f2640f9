#pragma once
#include "Engine/LogicComponent.h"

// An in-level dialogue.
class DialogComponent : public LogicComponent
{
    VORLUNE_TYPE(DialogComponent, "IComp")

public:
    DialogComponent() : LogicComponent("DialogComponent") {}
};
