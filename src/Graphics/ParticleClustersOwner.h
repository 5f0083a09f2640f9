#pragma once
#include <vector>

#include "Core/IComp.h"

class ParticleEmitter;

// Owns particle clusters.
class ParticleClustersOwner : public IComp
{
    VORLUNE_TYPE(ParticleClustersOwner, nullptr)

public:
    ParticleClustersOwner() : IComp("ParticleClustersOwner") {}

    const std::vector<ParticleEmitter*>& GetEmitters() const { return mEmitters; }

    std::vector<ParticleEmitter*> mEmitters;
};
