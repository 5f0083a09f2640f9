#pragma once
#include "Engine/LogicComponent.h"

// Particles shown when damage is taken.
class DmgParticleComponent : public LogicComponent
{
    VORLUNE_TYPE(DmgParticleComponent, "LogicComponent")

public:
    DmgParticleComponent() : LogicComponent("DmgParticleComponent") {}
};
