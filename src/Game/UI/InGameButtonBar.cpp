/*
 * Each frame hit-tests the two spawned buttons and moves one AudioManager volume by a step.
 * Initialize must run first: it takes the transform from MenuWidget, spawns the buttons and caches
 * their transforms, and without all three Update returns at once. my_action picks the volume
 * through ChosenVolume, which both the click and the text use, so the number shown is the value
 * that was moved.
 */
#include "Game/UI/InGameButtonBar.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Audio/AudioManager.h"
#include "Audio/SoundEmiter.h"
#include "Engine/Console.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/TransformComponent.h"
#include "Game/UI/SelectableComp.h"
#include "Graphics/Renderable.h"
#include "Graphics/TextRenderable.h"

void InGameButtonBar::Initialize()
{
    MenuWidget::Initialize();
    GameObject* owner = GetOwner();
    mText = owner ? owner->GetComponent<TextRenderable>() : nullptr;
    if (mTransform && OwnSpace())
    {
        const glm::vec3 at = mTransform->GetWorldPosition();
        // The positions are taken once, here: a bar at x 100 gets its plus at 150 and its minus at
        // 50, both at the bar's y.
        mPlusButton = InstantiateArchetype("PlusButton", OwnSpace(), {at.x + kButtonOffset, at.y, kButtonZ});
        mMinusButton = InstantiateArchetype("MinusButton", OwnSpace(), {at.x - kButtonOffset, at.y, kButtonZ});
        mPlusTransform = mPlusButton ? mPlusButton->GetComponent<TransformComponent>() : nullptr;
        mMinusTransform = mMinusButton ? mMinusButton->GetComponent<TransformComponent>() : nullptr;
        if (!mPlusTransform || !mMinusTransform)
            Console::Instance()->Print("Volume bar \"%s\": its PlusButton or MinusButton could not be made; "
                                       "it ignores clicks",
                                       owner->GetName().c_str());
    }
    RefreshText();
}

float* InGameButtonBar::ChosenVolume() const
{
    AudioManager* audio = AudioManager::Instance();
    switch (static_cast<ButtonBarAction>(my_action))
    {
    case ButtonBarAction::ChangeMusic:
        return &audio->mMusicVolume;
    case ButtonBarAction::ChangeSFX:
        return &audio->mSfxVolume;
    }
    // my_action comes from a level file as a plain integer, so it can match no case; callers must
    // test for null.
    return nullptr;
}

void InGameButtonBar::RefreshText()
{
    const float* volume = ChosenVolume();
    if (mText && volume)
        mText->SetText(SelectableComp::VolumeText(*volume));
}

void InGameButtonBar::Update()
{
    // Clicks need both boxes.
    if (!mTransform || !mPlusTransform || !mMinusTransform)
        return;
    if (PadMode() && !mCursorTransform)
        return;
    const bool minus = IsHovered(*mMinusTransform, mCursorTransform, OwnSpace());
    // Minus wins when a pad cursor overlaps both boxes, so one click makes one step.
    const bool plus = !minus && IsHovered(*mPlusTransform, mCursorTransform, OwnSpace());
    if ((!minus && !plus) || !ClickPressed())
        return;
    if (mSoundEmitter && play_sound)
        mSoundEmitter->Play();
    if (float* volume = ChosenVolume())
    {
        // A step that would leave the range is refused, not clamped: 0.95 stays 0.95 on plus and
        // 0.05 stays 0.05 on minus.
        if (plus && *volume <= 0.9f)
            *volume += 0.1f;
        else if (minus && !(*volume < 0.1f))
            *volume -= 0.1f;
    }
    RefreshText();
}

IComp* InGameButtonBar::CloneComponent() const
{
    return Factory::Instance()->Create<InGameButtonBar>();
}

bool InGameButtonBar::Edit()
{
    static const char* const kNames[] = {"ChangeMusic", "ChangeSFX"};
    ImGui::PushID("InGameButtonBar");
    bool changed = NameCombo("Action", "ButtonActionSelect", kNames, 2, mInspectorEntry);
    if (changed)
        my_action = mInspectorEntry;
    ImGui::Checkbox("Play sound", &play_sound);
    // ImGui answers for the last item drawn, so this must directly follow its checkbox.
    changed = ImGui::IsItemDeactivatedAfterEdit() || changed;
    ImGui::Checkbox("Change Texture", &mChangeTexture);
    ImGui::PopID();
    return changed;
}
