#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Core/IComp.h"

class TransformComponent;

// Velocity, gravity, linear drag and an optional spin of an object. The mass is kept only as its
// inverse: InvMass 0 is a static body that never moves by itself. Stepped once per game frame by
// the PhysicSystem; gameplay writes Velocity, gravity, InvMass and drag directly.
class RigidBody : public IComp
{
    VORLUNE_TYPE(RigidBody, "IComp")

public:
    RigidBody();
    ~RigidBody() override;

    void ToJson(nlohmann::json& j) const override;
    // Arrays are read only when they hold two elements; every key is optional.
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    // One step of the frame-rate controller's frame time.
    void Update() override;
    void Shutdown() override {}
    IComp* CloneComponent() const override;
    bool Edit() override;

    void AddForce(const glm::vec2& force) { Acceleration += force; }
    // The step with an explicit time step and without gravity.
    void IntegrateWithoutGravity(float dt);
    float GetSpareValue() const { return mSpareValue; }
    void SetSpareValue(float value) { mSpareValue = value; }
    TransformComponent* GetTransform() const { return mTransform; }
    float GetAngularVelocity() const { return mAngularVelocity; }
    void SetAngularVelocity(float value) { mAngularVelocity = value; }
    float GetTorque() const { return mTorque; }
    void SetTorque(float value) { mTorque = value; }
    float GetPrevAngle() const { return mPrevAngle; }

    TransformComponent* mTransform = nullptr; // the owner's; not owned
    glm::vec2 Velocity{0.0f, 0.0f};           // units per second
    glm::vec2 gravity{0.0f, -0.2f};
    float InvMass = 1.0f;
    float drag = 0.99f; // applied once per step, not per second
    float mAngularVelocity = 0.0f;
    float mTorque = 0.0f; // cleared every step
    bool RotationLock = true;
    float mSpareValue = 0.0f;
    glm::vec2 Acceleration{0.0f, 0.0f}; // force accumulator, cleared every step
    glm::vec3 PrevPosition{0.0f, 0.0f, 0.0f};
    float mPrevAngle = 0.0f;
    glm::vec2 SumForces{0.0f, 0.0f};

private:
    // Steps 3 to 9 of the step: velocity, drag, position, spin, cleared accumulators.
    void Integrate(float dt);
};
