#pragma once
#include "Graphics/Renderable.h"

// A drawable that masks others through its own render target.
class MaskRenderable : public Renderable
{
    VORLUNE_TYPE(MaskRenderable, nullptr)

public:
    MaskRenderable() : Renderable("MaskRenderable") {}
};
