#pragma once
#include <glm/vec2.hpp>

#include "Engine/LogicComponent.h"

// An explosion of the gas enemy; every enabling gives it a new random direction.
class GasExplosion : public LogicComponent
{
    VORLUNE_TYPE(GasExplosion, "LogicComponent")

public:
    GasExplosion() : LogicComponent("GasExplosion") {}
    // Leaves the logic system.
    ~GasExplosion() override;

    // Draws a new unit direction, then stores the flag.
    void SetEnabled(bool value) override;

    glm::vec2 mDirection{0.0f, 0.0f};
};
