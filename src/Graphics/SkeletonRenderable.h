#pragma once
#include "Graphics/Renderable.h"

// A Spine-animated drawable.
class SkeletonRenderable : public Renderable
{
    VORLUNE_TYPE(SkeletonRenderable, "Renderable")

public:
    SkeletonRenderable() : Renderable("SkeletonRenderable") {}
};
