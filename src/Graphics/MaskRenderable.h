#pragma once
#include <cstdint>

#include "Graphics/Renderable.h"

// A drawable that masks others through its own render target.
class MaskRenderable : public Renderable
{
    VORLUNE_TYPE(MaskRenderable, nullptr)

public:
    MaskRenderable() : Renderable("MaskRenderable") {}

    // Its private render target; the render manager remakes both at every window size change.
    uint32_t mFramebuffer = 0;
    uint32_t mColorTexture = 0;
};
