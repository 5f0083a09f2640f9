#pragma once
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class TransformComponent;

// A background or foreground layer that follows the camera at a fraction of its movement: every
// frame the layer stands at (camera x * factor X, camera y * factor Y, its own depth).
class ParallaxComponent : public LogicComponent
{
    VORLUNE_TYPE(ParallaxComponent, "LogicComponent")

public:
    ParallaxComponent() : LogicComponent("ParallaxComponent") {}

    // Links its own transform and the first space's "Camera" transform, then joins the logic system.
    void Initialize() override;
    void Update() override;
    // A new layer with the default factors.
    IComp* CloneComponent() const override;
    bool Edit() override;
    // Only the two factors: no uid, name or flag.
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;

    TransformComponent* mTransform = nullptr;
    TransformComponent* mCameraTransform = nullptr;
    float mRelativePositionX = 0.0f;
    float mRelativePositionY = 0.0f;
};
