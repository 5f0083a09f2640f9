#pragma once
#include "Core/IComp.h"

// Base of the components that the logic system updates every game frame.
class LogicComponent : public IComp
{
    VORLUNE_TYPE(LogicComponent, "IComp")

public:
    LogicComponent() : IComp("LogicComponent") {}
    explicit LogicComponent(const char* defaultName) : IComp(defaultName) {}

    // Leaving the logic system comes with the logic system itself.
    void Shutdown() override {}
};
