#pragma once
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class CameraMachine;

// A damaging area: the player's attack hitbox, enemy attacks, bullets, gas clouds, hazards. The
// receiver reads it in its own collision callback; the player's hitbox touching an enemy shakes
// the camera and feeds the call meter. Its JSON holds only its seven keys.
class Hitbox : public LogicComponent
{
    VORLUNE_TYPE(Hitbox, "LogicComponent")

public:
    // Template kinds, with the names the inspector shows.
    enum Kind
    {
        kPlayer = 0,
        kBasic = 1,
        kBullet = 2,
        kCharger = 3,
        kFlying = 4,
        kGasEnemy = 5,
        kGasCloud = 6,
    };
    // Null outside 0 to 6.
    static const char* KindName(int kind);

    Hitbox() : LogicComponent("Hitbox") {}

    // Every enabling or disabling starts a fresh contact: the cut flags go, not the slam flag.
    void SetEnabled(bool value) override;
    void ToJson(nlohmann::json& j) const override;
    // The seven keys, then the template when templated.
    void FromJson(const nlohmann::json& j) override;
    // The template when templated, the camera machine of the space's "Camera", the logic update.
    void Initialize() override;
    void Update() override {}
    void LateUpdate() override {}
    IComp* CloneComponent() const override;
    bool Edit() override;
    void OnCollisionStarted(GameObject* other) override;

    // Marks an enemy hitbox for every kind; kinds 1 to 6 also set their damage values.
    void ApplyTemplate(int kind);
    // The seven saved fields.
    void CopyFrom(const Hitbox& other);

    bool mTemplated = false;
    int mTemplate = kPlayer;
    bool Enemy = false;
    float Damage = 0.0f;
    bool Knocback = false;
    float KnockbackTime = 0.0f;  // seconds; also the length of the camera shake
    float KnockbackSpeed = 0.0f; // units per second
    bool mGroundSlam = false;
    bool mDamageCut = false;
    bool mNoDamageCut = false;
    CameraMachine* mCameraMachine = nullptr;
};
