/*
 * Saves and loads the settings shared by the menu widgets and finds the components they work on.
 * FromJson should come before Initialize, which replaces the loaded mInitialTex with the path of
 * the texture actually on the object.
 */
#include "Game/UI/MenuWidget.h"

#include <nlohmann/json.hpp>

#include "Audio/SoundEmiter.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Graphics/Renderable.h"

namespace
{
// An absent key leaves value alone, so older settings or defaults stand; a wrong type makes get
// throw.
template <class T>
void ReadKey(const nlohmann::json& j, const char* key, T& value)
{
    if (auto it = j.find(key); it != j.end())
        value = it->get<T>();
}
} // namespace

void MenuWidget::ToJson(nlohmann::json& j) const
{
    IComp::ToJson(j);
    j["play_sound"] = play_sound;
    j["mInitialTex"] = mInitialTex;
    j["mFinalTex"] = mFinalTex;
    j["mChangeTexture"] = mChangeTexture;
    j["my_action"] = my_action;
}

void MenuWidget::FromJson(const nlohmann::json& j)
{
    IComp::FromJson(j);
    // Reading goes into locals because any of the reads may throw; the members are assigned once
    // all have succeeded.
    bool sound = play_sound, change = mChangeTexture;
    std::string initial = mInitialTex, final = mFinalTex;
    int32_t action = my_action;
    ReadKey(j, "play_sound", sound);
    ReadKey(j, "mInitialTex", initial);
    ReadKey(j, "mFinalTex", final);
    ReadKey(j, "mChangeTexture", change);
    ReadKey(j, "my_action", action);
    play_sound = sound;
    mInitialTex = initial;
    mFinalTex = final;
    mChangeTexture = change;
    // The inspector's entry follows the action, so its combo opens on the loaded one.
    mInspectorEntry = my_action = action;
}

void MenuWidget::Initialize()
{
    MenuComponent::Initialize();
    GameObject* owner = GetOwner();
    mTransform = owner ? owner->GetComponent<TransformComponent>() : nullptr;
    mCursorTransform = FindCursorTransform();
    mRenderable = owner ? owner->GetComponent<Renderable>() : nullptr;
    mSoundEmitter = owner ? owner->GetComponent<SoundEmiter>() : nullptr;
    if (std::string path = CurrentTexturePath(); !path.empty())
        mInitialTex = path;
}
