/*
 * Polls debug keys for the object it sits on and holds the damage switch of its Health opposite to
 * the flag. The flag can change by loading, by key or in the editor, and takes effect only through
 * ApplyToHealth. Initialize must run first, since it finds the Health and the transform.
 */
#include "Game/Player/Cheats.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Player/Health.h"

namespace
{
struct Teleport
{
    SDL_Scancode key;
    float x;
    float y;
};
// In key order: of several keys in one frame the last one decides.
constexpr Teleport kTeleports[] = {
    {SDL_SCANCODE_1, 14780.0f, 974.0f},  {SDL_SCANCODE_2, 19065.0f, 1423.0f}, {SDL_SCANCODE_3, 22000.0f, 1460.0f},
    {SDL_SCANCODE_4, 30062.0f, 1375.0f}, {SDL_SCANCODE_5, 32100.0f, 1457.0f},
};
} // namespace

void Cheats::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["Inmortal"] = Inmortal;
}

void Cheats::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadBool(j, "Inmortal", Inmortal, "Cheats");
}

void Cheats::ApplyToHealth()
{
    if (mHealthComponent)
        mHealthComponent->can_get_damaged = !Inmortal;
}

void Cheats::Initialize()
{
    if (mOwner)
    {
        mHealthComponent = mOwner->GetComponent<Health>();
        // FromJson only stores the flag; here a loaded value first reaches the Health.
        ApplyToHealth();
        mTransform = mOwner->GetComponent<TransformComponent>();
    }
    LogicComponent::Initialize();
}

void Cheats::Update()
{
    const InputManager* input = InputManager::Instance();
    if (input->IsKeyPressed(SDL_SCANCODE_I) && input->IsKeyHeld(SDL_SCANCODE_LCTRL))
    {
        Inmortal = !Inmortal;
        ApplyToHealth();
    }
    // The toggle above works without a transform; only the teleports need one.
    if (!mTransform)
        return;
    for (const Teleport& teleport : kTeleports)
        if (input->IsKeyPressed(teleport.key))
            mTransform->SetWorldPosition({teleport.x, teleport.y, mTransform->GetWorldPosition().z});
}

// Only the flag is copied. The pointers belong to the original's owner, and the copy finds its own
// in Initialize.
IComp* Cheats::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<Cheats>();
    copy->Inmortal = Inmortal;
    return copy;
}

bool Cheats::Edit()
{
    ImGui::Checkbox("Inmotal", &Inmortal);
    // The checkbox writes the flag directly, so the Health is updated once the edit is finished.
    if (!ImGui::IsItemDeactivatedAfterEdit())
        return false;
    ApplyToHealth();
    return true;
}
