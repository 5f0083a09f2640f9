#pragma once
#include "Engine/LogicComponent.h"

// Returns to the main menu.
class GoBackToMenu : public LogicComponent
{
    VORLUNE_TYPE(GoBackToMenu, "IComp")

public:
    GoBackToMenu() : LogicComponent("GoBackToMenu") {}
};
