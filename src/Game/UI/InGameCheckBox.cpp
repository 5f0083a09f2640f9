/*
 * Inverts one AudioManager mute on a click and sets the object's texture from that flag. The flag
 * lives in the AudioManager alone, so the box keeps no checked state of its own. MenuWidget's
 * Initialize has to run first, as it finds the transform, cursor and renderable used here.
 */
#include "Game/UI/InGameCheckBox.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Audio/AudioManager.h"
#include "Audio/SoundEmiter.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Graphics/Renderable.h"

bool* InGameCheckBox::ChosenMute() const
{
    AudioManager* audio = AudioManager::Instance();
    switch (static_cast<CheckBoxAction>(my_action))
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
        // The sound is asked for before the flag flips, and also when my_action selects no mute.
        if (mSoundEmitter && play_sound)
            mSoundEmitter->PlayAndSetQueue(true);
        if (mute)
            *mute = !*mute;
    }
    // Every pass, so a mute changed by another widget shows too.
    if (mute && mRenderable)
    {
        const std::string& texture = *mute ? mFinalTex : mInitialTex;
        // An empty name keeps the texture already shown.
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
    // Static, so the selection is shared by every check box inspected.
    static TextureChoice sTexture;
    ImGui::PushID("InGameCheckBox");
    bool changed = NameCombo("Action", "ActionSelect", kNames, 3, mInspectorEntry);
    if (changed)
        my_action = mInspectorEntry;
    ImGui::Checkbox("Play sound", &play_sound);
    changed = ImGui::IsItemDeactivatedAfterEdit() || changed;
    ImGui::Checkbox("Change Texture", &mChangeTexture);
    // The combo is called on the left of the "or": on the right it would not be drawn in a frame
    // where something else had changed.
    changed = TextureCombo(sTexture, CurrentTexturePath(), mFinalTex) || changed;
    ImGui::PopID();
    return changed;
}
