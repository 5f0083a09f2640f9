#pragma once
#include "Engine/LogicComponent.h"

// Pulsing glow of its object.
class GlowEffect : public LogicComponent
{
    VORLUNE_TYPE(GlowEffect, "IComp")

public:
    GlowEffect() : LogicComponent("GlowEffect") {}
};
