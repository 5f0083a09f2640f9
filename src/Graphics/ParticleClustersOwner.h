#pragma once
#include "Core/IComp.h"

// Owns particle clusters.
class ParticleClustersOwner : public IComp
{
    VORLUNE_TYPE(ParticleClustersOwner, nullptr)

public:
    ParticleClustersOwner() : IComp("ParticleClustersOwner") {}
};
