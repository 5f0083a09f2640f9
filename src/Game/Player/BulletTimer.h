#pragma once
#include <array>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class GameObject;
class RigidBody;
class TransformComponent;

// A turret's bullet: lives mLifeTime seconds of enabled time, hurts the player it touches and
// bursts into its three gas explosions on anything else. A bullet with a turret is pooled: put away
// (disabled at home, still, timer 0) for the turret to fire again; one without is destroyed.
class BulletTimer : public LogicComponent
{
    VORLUNE_TYPE(BulletTimer, "LogicComponent")

public:
    static constexpr int kExplosionCount = 3;

    BulletTimer() : LogicComponent("BulletTimer") {}

    // Only "mLifeTime" (no base keys).
    void ToJson(nlohmann::json& j) const override;
    // A wrong type costs one console line and keeps the life.
    void FromJson(const nlohmann::json& j) override;
    // Joins the logic update; makes the missing explosions at the bullet, disabled.
    void Initialize() override;
    void Update() override;
    // Destroys the explosions its space still holds.
    void Shutdown() override;
    // The timer and the life are copied.
    IComp* CloneComponent() const override;
    bool Edit() override;
    void OnCollisionStarted(GameObject* other) override;

    // The end of a flight.
    void PutAway();

    // Set by the turret that pre-creates the bullet.
    glm::vec3 mHomePosition{0.0f};
    TransformComponent* mTransform = nullptr;
    RigidBody* mRigidBody = nullptr;
    GameObject* mTurret = nullptr; // set: pooled
    std::array<GameObject*, kExplosionCount> mExplosions{};
    float mTimer = 0.0f;    // enabled seconds since the last put-away
    float mLifeTime = 5.0f; // seconds

private:
    void Burst();
    void HitPlayer(GameObject* player);
};
