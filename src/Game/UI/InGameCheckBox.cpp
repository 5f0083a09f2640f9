#include "Game/UI/InGameCheckBox.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Audio/AudioManager.h"
#include "Audio/SoundEmiter.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Graphics/Renderable.h"

void InGameCheckBox::ToJson(nlohmann::json& j) const
{
    IComp::ToJson(j);
    mSaved.Write(j);
}

void InGameCheckBox::FromJson(const nlohmann::json& j)
{
    IComp::FromJson(j);
    mSaved.Read(j);
    mInspectorEntry = mSaved.my_action;
}

void InGameCheckBox::Initialize()
{
    MenuComponent::Initialize();
    GameObject* owner = GetOwner();
    mTransform = owner ? owner->GetComponent<TransformComponent>() : nullptr;
    mCursorTransform = FindCursorTransform();
    mRenderable = owner ? owner->GetComponent<Renderable>() : nullptr;
    mSoundEmitter = owner ? owner->GetComponent<SoundEmiter>() : nullptr;
    if (std::string path = CurrentTexturePath(); !path.empty())
        mSaved.mInitialTex = path;
}

bool* InGameCheckBox::ChosenMute() const
{
    AudioManager* audio = AudioManager::Instance();
    switch (static_cast<CheckBoxAction>(mSaved.my_action))
    {
    case CheckBoxAction::MuteMusic:
        return &audio->mMuteMusic;
    case CheckBoxAction::MuteSfx:
        return &audio->mMuteSfx;
    case CheckBoxAction::MuteMaster:
        return &audio->mMuteMaster;
    }
    return nullptr;
}

void InGameCheckBox::Update()
{
    if (!mTransform)
        return;
    bool* mute = ChosenMute();
    if (IsHovered(*mTransform, mCursorTransform, OwnSpace()) && ClickPressed())
    {
        if (mSoundEmitter && mSaved.play_sound)
            mSoundEmitter->PlayAndSetQueue(true);
        if (mute)
            *mute = !*mute;
    }
    // Every pass, so a mute changed by another widget shows too.
    if (mute && mRenderable)
    {
        const std::string& texture = *mute ? mSaved.mFinalTex : mSaved.mInitialTex;
        if (!texture.empty())
            mRenderable->SetTexture(texture);
    }
}

IComp* InGameCheckBox::CloneComponent() const
{
    return Factory::Instance()->Create<InGameCheckBox>();
}

bool InGameCheckBox::Edit()
{
    static const char* const kNames[] = {"MuteMusic", "MuteSfx", "MuteMaster"};
    static TextureChoice sTexture;
    ImGui::PushID("InGameCheckBox");
    bool changed = NameCombo("Action", "ActionSelect", kNames, 3, mInspectorEntry);
    if (changed)
        mSaved.my_action = mInspectorEntry;
    ImGui::Checkbox("Play sound", &mSaved.play_sound);
    changed = ImGui::IsItemDeactivatedAfterEdit() || changed;
    ImGui::Checkbox("Change Texture", &mSaved.mChangeTexture);
    changed = TextureCombo(sTexture, CurrentTexturePath(), mSaved.mFinalTex) || changed;
    ImGui::PopID();
    return changed;
}
