#pragma once
#include "Core/IComp.h"

// Base of the drawable components.
class Renderable : public IComp
{
    VORLUNE_TYPE(Renderable, "IComp")

public:
    Renderable() : IComp("Renderable") {}
    explicit Renderable(const char* defaultName) : IComp(defaultName) {}

    virtual void Render() {}
};
