/*
 * Keeps the damage and knockback values of a hitting area and reacts when the player's area
 * touches an enemy. The values come from the custom fields or from a table row chosen by kind:
 * loading reads the fields first and then lets the row overwrite them, and Initialize applies the
 * row again before it looks up the camera. On contact the knockback time and damage go into a
 * camera shake, and the call meter in the HUD gets a hit.
 */
#include "Game/Player/Hitbox.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Game/Camera/CameraEffect.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Player/CallBars.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "Hitbox";

// One row of kTemplates. The rows follow the order of Kind from kBasic on, because ApplyTemplate
// finds them by subtraction.
struct TemplateValues
{
    float damage;
    bool knockback;
    float knockbackTime;
    float knockbackSpeed;
};

// Kinds 1 to 6.
constexpr TemplateValues kTemplates[] = {
    {19.0f, false, 1.0f, 100.0f}, // Basic
    {15.0f, false, 0.0f, 0.0f},   // Bullet
    {20.0f, false, 0.0f, 0.0f},   // Charger
    {10.0f, false, 0.0f, 0.0f},   // Flying
    {10.0f, false, 0.0f, 0.0f},   // GasEnemy
    {25.0f, false, 0.0f, 0.0f},   // GasCloud
};

constexpr const char* kKindNames[] = {"Player", "Basic", "Bullet", "Charger", "Flying", "GasEnemy", "GasCloud"};
} // namespace

const char* Hitbox::KindName(int kind)
{
    return kind >= 0 && kind <= kGasCloud ? kKindNames[kind] : nullptr;
}

void Hitbox::SetEnabled(bool value)
{
    IBase::SetEnabled(value);
    mDamageCut = false;
    mNoDamageCut = false;
}

void Hitbox::ToJson(nlohmann::json& j) const
{
    j["Damage"] = static_cast<double>(Damage);
    j["Knocback"] = Knocback;
    j["Enemy"] = Enemy;
    j["KnockbackTime"] = static_cast<double>(KnockbackTime);
    j["KnockbackSpeed"] = static_cast<double>(KnockbackSpeed);
    j["mTemplated"] = mTemplated;
    j["mTemplate"] = mTemplate;
}

void Hitbox::FromJson(const nlohmann::json& j)
{
    JsonFields::ReadFloat(j, "Damage", Damage, kName);
    JsonFields::ReadBool(j, "Knocback", Knocback, kName);
    JsonFields::ReadBool(j, "Enemy", Enemy, kName);
    JsonFields::ReadFloat(j, "KnockbackTime", KnockbackTime, kName);
    JsonFields::ReadFloat(j, "KnockbackSpeed", KnockbackSpeed, kName);
    JsonFields::ReadBool(j, "mTemplated", mTemplated, kName);
    JsonFields::ReadInt(j, "mTemplate", mTemplate, kName);
    // Runs after the reads so that the row wins: a templated kind 2 saved with Damage 40 ends up
    // with 15.
    if (mTemplated)
        ApplyTemplate(mTemplate);
}

void Hitbox::Initialize()
{
    if (mTemplated)
        ApplyTemplate(mTemplate);
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    mCameraMachine = FindCameraMachine(space ? space->FindObjectByName("Camera") : nullptr);
    LogicComponent::Initialize();
}

IComp* Hitbox::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<Hitbox>();
    copy->CopyFrom(*this);
    return copy;
}

void Hitbox::CopyFrom(const Hitbox& other)
{
    // The cut and slam flags and the camera pointer are left out; a clone starts with their
    // defaults and finds its camera in its own Initialize.
    Damage = other.Damage;
    Enemy = other.Enemy;
    Knocback = other.Knocback;
    KnockbackTime = other.KnockbackTime;
    KnockbackSpeed = other.KnockbackSpeed;
    mTemplated = other.mTemplated;
    mTemplate = other.mTemplate;
}

void Hitbox::ApplyTemplate(int kind)
{
    Enemy = true;
    // Kind 6 reads row 5, the last one. Kind 0 or an unknown kind keeps the present damage values
    // but is still marked as enemy and templated.
    if (kind >= kBasic && kind <= kGasCloud)
    {
        const TemplateValues& values = kTemplates[kind - kBasic];
        Damage = values.damage;
        Knocback = values.knockback;
        KnockbackTime = values.knockbackTime;
        KnockbackSpeed = values.knockbackSpeed;
    }
    // The kind is not stored here, so a caller that wants Initialize to apply it again must set
    // mTemplate too, as Edit does.
    mTemplated = true;
}

void Hitbox::OnCollisionStarted(GameObject* other)
{
    // An enemy's hitbox has Enemy set and leaves here, so the shake and the meter react to the
    // player's hits alone.
    if (Enemy || !other || !other->HasTag("Enemy"))
        return;
    if (mCameraMachine)
        mCameraMachine->AddEffect(CameraEffect(CameraEffect::kStoppableShake, KnockbackTime, Damage));
    // Looked up at each hit, so no pointer into the HUD is kept; without that space or its meter
    // the hit is not counted.
    Space* hud = Scene::Instance()->FindSpace("HUD");
    GameObject* bars = hud ? hud->FindObjectByName("CallBars") : nullptr;
    if (auto* meter = bars ? bars->GetComponent<CallBars>() : nullptr)
        meter->AddCall(CallBars::kHit);
}

bool Hitbox::Edit()
{
    ImGui::PushID(this);
    ImGui::Text("Hitbox Editor");
    if (ImGui::CollapsingHeader("Custom Hitbox"))
    {
        ImGui::Checkbox("Is a enemy Hitbox?", &Enemy);
        ImGui::DragFloat("Hitbox Damage", &Damage, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::Dummy({100.0f, 100.0f});
        ImGui::Checkbox("Does it make knockback?", &Knocback);
        ImGui::DragFloat("Hitbox Knockback Time", &KnockbackTime, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("Hitbox Knockback Speed", &KnockbackSpeed, 1.0f, 0.0f, 0.0f, "%.3f");
    }
    ImGui::Dummy({200.0f, 200.0f});
    if (ImGui::CollapsingHeader("Templated Hitboxes"))
    {
        static constexpr struct
        {
            const char* label;
            int kind;
        } kButtons[] = {{"Basic Enemy", kBasic}, {"Charger Enemy", kCharger}, {"Bullet", kBullet},
                        {"Flying Enemy", kFlying}, {"Gas Enemy", kGasEnemy}, {"Gas Cloud", kGasCloud}};
        for (const auto& button : kButtons)
            if (ImGui::Button(button.label))
            {
                ApplyTemplate(button.kind);
                mTemplate = button.kind;
            }
        // The box changes just the flag; the row's values are written by a button above or by the
        // next load or Initialize.
        ImGui::Checkbox("Templated", &mTemplated);
        if (mTemplated)
            if (const char* kindName = KindName(mTemplate))
                ImGui::Text("%s", kindName);
    }
    ImGui::Dummy({300.0f, 300.0f});
    ImGui::PopID();
    return true;
}
