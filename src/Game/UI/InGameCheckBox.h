#pragma once
#include "Game/UI/MenuComponent.h"

// A menu check box.
class InGameCheckBox : public MenuComponent
{
    VORLUNE_TYPE(InGameCheckBox, "IComp")

public:
    InGameCheckBox() : MenuComponent("InGameCheckBox") {}
};
