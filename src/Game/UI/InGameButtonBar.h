#pragma once
#include "Game/UI/MenuComponent.h"

// A menu volume bar.
class InGameButtonBar : public MenuComponent
{
    VORLUNE_TYPE(InGameButtonBar, "IComp")

public:
    InGameButtonBar() : MenuComponent("InGameButtonBar") {}
};
