#pragma once
#include "Core/IBase.h"

// One ray of a ray caster.
class Ray : public IBase
{
    VORLUNE_TYPE(Ray, "LogicComponent")

public:
    Ray() { name = "Ray"; }
};
