#include "Game/Enemies/GasExplosion.h"

#include <glm/geometric.hpp>

#include "Platform/Random.h"

GasExplosion::~GasExplosion()
{
    LogicComponent::Shutdown();
}

void GasExplosion::SetEnabled(bool value)
{
    auto unit = [] { return static_cast<float>(Random::Next()) * 2.0f / Random::kMax - 1.0f; };
    const float x = unit();
    const float y = unit();
    const glm::vec2 drawn(x, y);
    if (glm::length(drawn) > 0.0f)
        mDirection = glm::normalize(drawn);
    IComp::SetEnabled(value);
}
