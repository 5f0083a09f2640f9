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

    // A hidden renderable is not drawn; the pauses show and hide the menus' ones.
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }

protected:
    bool mVisible = true;
};
