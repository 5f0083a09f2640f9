#pragma once
#include "Graphics/Renderable.h"

// Text in the baked font.
class TextRenderable : public Renderable
{
    VORLUNE_TYPE(TextRenderable, "Renderable")

public:
    TextRenderable() : Renderable("TextRenderable") {}
};
