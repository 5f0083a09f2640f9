#pragma once
#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class GameObject;
class TransformComponent;

// A puff of gas drifting at a set speed: hurts the player every frame of a continuing contact and
// switches its own object off once its life is over. Every switch on or off draws a new direction.
// Its JSON holds only its three keys.
class GasExplosion : public LogicComponent
{
    VORLUNE_TYPE(GasExplosion, "LogicComponent")

public:
    // A first direction with components -1, 0 or 1 (to the right when both draws give 0).
    GasExplosion();
    // Leaves the logic system.
    ~GasExplosion() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Caches the owner's transform, then joins the logic system.
    void Initialize() override;
    // Counts its life and drifts; at the end the object is switched off and the clock reset.
    void Update() override;
    // Life time, damage and speed; the copy draws its own direction.
    IComp* CloneComponent() const override;
    bool Edit() override;
    void OnCollisionPersisted(GameObject* other) override;
    // Draws a new unit direction, then stores the flag.
    void SetEnabled(bool value) override;

    // The gas rule of clouds and puffs: a player that can be damaged loses damage (when it is 0
    // or more) from its health.
    static void HurtPlayer(GameObject* other, float damage);

    TransformComponent* mTransform = nullptr;
    glm::vec2 mDirection{1.0f, 0.0f}; // unit length
    float mLifeClock = 0.0f;          // seconds
    float mLifeTime = 0.0f;           // seconds
    float mDamage = 0.0f;             // health per frame of contact
    float mVelocity = 0.0f;           // units per second
};
