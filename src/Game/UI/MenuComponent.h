#pragma once
#include "Core/IComp.h"

// Base of the menu widgets; the menu manager drives them through its two passes.
class MenuComponent : public IComp
{
public:
    explicit MenuComponent(const char* defaultName) : IComp(defaultName) {}
    ~MenuComponent() override = default;

    // Joins and leaves the menu manager's list; a widget that overrides them calls these too.
    void Initialize() override;
    void Shutdown() override;
};
