#pragma once
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

// A lingering cloud of gas: hurts the player every frame of a continuing contact and switches its
// own object off once its life is over. Its user keeps it in a pool and switches it on again.
// Its JSON holds only its two keys.
class GasCloud : public LogicComponent
{
    VORLUNE_TYPE(GasCloud, "LogicComponent")

public:
    GasCloud() : LogicComponent("GasCloud") {}
    // Leaves the logic system.
    ~GasCloud() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Counts its life; at the end the object is switched off and the clock starts again at 0.
    void Update() override;
    // Life time, damage and the life clock.
    IComp* CloneComponent() const override;
    bool Edit() override;
    // Health per frame off a player that can be damaged; not in the frame the contact starts.
    void OnCollisionPersisted(GameObject* other) override;

    float mLifeClock = 0.0f; // seconds
    float mLifeTime = 0.0f;  // seconds
    float mDamage = 0.0f;    // health per frame of contact
};
