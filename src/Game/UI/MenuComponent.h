#pragma once
#include "Core/IComp.h"

// Base of the menu widgets; the menu manager drives them through its two passes.
class MenuComponent : public IComp
{
public:
    explicit MenuComponent(const char* defaultName) : IComp(defaultName) {}
    ~MenuComponent() override = default;
};
