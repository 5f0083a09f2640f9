#pragma once
#include "Game/UI/MenuComponent.h"

// A menu button and its action.
class SelectableComp : public MenuComponent
{
    VORLUNE_TYPE(SelectableComp, "IComp")

public:
    SelectableComp() : MenuComponent("SelectableComponent") {}
};
