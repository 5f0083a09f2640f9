#pragma once
#include "Game/UI/MenuComponent.h"

// The menu cursor.
class Cursor : public MenuComponent
{
    VORLUNE_TYPE(Cursor, "MenuComponent")

public:
    Cursor() : MenuComponent("Cursor") {}
};
