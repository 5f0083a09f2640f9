#pragma once
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class GameObject;
class TransformComponent;

// A trigger that drops the object "skull" (any space) once the player touches it: the skull
// falls, faster every frame, down to mDesiredPosition and turns solid once it is there.
class ObjectRotator : public LogicComponent
{
    VORLUNE_TYPE(ObjectRotator, "LogicComponent")

public:
    static constexpr float kAcceleration = 1.8f; // units per frame, every frame

    ObjectRotator() : LogicComponent("ObjectRotator") {}

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Finds the skull and makes its collider ignored; without a skull it leaves the logic system.
    void Initialize() override;
    void Update() override;
    void LateUpdate() override {}
    void Shutdown() override { LogicComponent::Shutdown(); }
    bool Edit() override;
    void OnCollisionStarted(GameObject* other) override;

    GameObject* mSkull = nullptr;
    TransformComponent* mSkullTransform = nullptr;
    float mDesiredPosition = 0.0f; // world y at which the skull stops
    float MovementSpeed = 0.0f;    // the skull's vertical step this frame
    bool mArmed = false;
};
