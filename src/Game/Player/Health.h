#pragma once
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

// Life of the player and of the enemies. Has no per-frame work: it never joins the logic update.
// Its JSON holds only its two keys.
class Health : public LogicComponent
{
    VORLUNE_TYPE(Health, "LogicComponent")

public:
    static constexpr float kMaxHeal = 100.0f;

    Health() : LogicComponent("Health") {}

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override {}
    void Update() override {}
    void Shutdown() override {}
    // Copies the life only: the clone can always be damaged.
    IComp* CloneComponent() const override;
    // True when an edit of the life has just ended.
    bool Edit() override;

    // Only while it can be damaged, and only amounts of 0 or more; the life may go below 0.
    void Damage(float amount);
    // Up to 100; nothing once the life is 100 or more.
    void Heal(float amount);
    float GetHealth() const { return mHealth; }
    void CopyFrom(const Health& other) { mHealth = other.mHealth; }

    float mHealth = 10.0f;
    bool can_get_damaged = true;
};
