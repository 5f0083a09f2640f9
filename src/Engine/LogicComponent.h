#pragma once
#include "Core/IComp.h"

// Base of the components that think once per game frame. Derived classes that override
// Initialize or Shutdown call these to join and leave the logic system.
class LogicComponent : public IComp
{
    VORLUNE_TYPE(LogicComponent, "IComp")

public:
    LogicComponent() : IComp("LogicComponent") {}
    explicit LogicComponent(const char* defaultName) : IComp(defaultName) {}

    // Joins the logic system's update list, once.
    void Initialize() override;
    // Leaves both lists of the logic system.
    void Shutdown() override;
};
