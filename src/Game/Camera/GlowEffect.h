#pragma once
#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class TransformComponent;

// Swells its object by a fixed step a frame along its starting scale; past a thousand times the
// starting width it snaps back to that scale at a random place at z -25 and swells again.
class GlowEffect : public LogicComponent
{
    VORLUNE_TYPE(GlowEffect, "IComp")

public:
    static constexpr float kStep = 50.0f;
    static constexpr float kRestartFactor = 1000.0f;

    GlowEffect() : LogicComponent("GlowEffect") {}

    // No keys at all.
    void ToJson(nlohmann::json&) const override {}
    void FromJson(const nlohmann::json&) override {}
    void Initialize() override;
    // A zero starting scale has no direction: the object stays as it is.
    void Update() override;
    IComp* CloneComponent() const override;
    bool Edit() override { return false; }

    TransformComponent* mTransform = nullptr;
    glm::vec2 mStartScale{0.0f};
};
