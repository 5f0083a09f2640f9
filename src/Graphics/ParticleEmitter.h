#pragma once
#include "Graphics/Renderable.h"

// A particle system loaded from a particle file.
class ParticleEmitter : public Renderable
{
    VORLUNE_TYPE(ParticleEmitter, nullptr)

public:
    ParticleEmitter() : Renderable("ParticleEmitter") {}

    // Its "Particle System" inspector window was shown this frame (the editor draws it then).
    bool mInspectorOpen = false;
};
