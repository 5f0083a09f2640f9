/*
 * Turns an object into a menu button. Initialize caches the owner's sibling components and its
 * resting scale and label look; Update then tests the cursor against the transform, writes either
 * the resting or the hovered look, and on a click hands over to DoAction. That switch maps
 * my_action to level changes, space switches, or changes in the settings, window and audio
 * singletons, which outlive the button. Two flags, mFullscreen and mMuteAll, hold the value the
 * next click will apply, not the present state. Initialize has to run before Update, which does
 * nothing without the cached transform.
 */
#include "Game/UI/SelectableComp.h"

#include <cmath>

#include <SDL2/SDL.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Audio/AudioManager.h"
#include "Audio/SoundEmiter.h"
#include "Engine/Console.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Engine/MainEngine.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Game/Player/Checkpoint.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Renderable.h"
#include "Graphics/TextRenderable.h"
#include "Space/Scene.h"
#include "Space/Space.h"

// -1 means not chosen yet. The first button to initialise replaces it and later ones leave it
// alone, so separate plus and minus buttons step the same index.
int32_t SelectableComp::sResolutionIndex = -1;

namespace
{
// Indexed directly by the MenuAction value, so order and count must match the enum: None is 0,
// VSync is 25. A new action needs its name at the same position here.
const char* const kActionNames[] = {
    "None",          "ChangeLevel",   "Credits",          "Quit",           "GoToMenu",         "Restart",
    "RestartFromCheckPoint",          "Resume",           "DisplayControls", "DisplayCredits",  "Resolution_plus",
    "Resolution_minus",               "Fullscreen",       "Sfx",            "Sfx_plus",         "Sfx_minus",
    "Volume",        "Volume_plus",   "Volume_minus",     "Mute_all",       "Settings",         "GoToQuit",
    "SettingsInGame", "BackToMenuInGame", "GoToCheck",    "VSync"};
constexpr int32_t kActionCount = static_cast<int32_t>(sizeof(kActionNames) / sizeof(kActionNames[0]));

// Smallest to largest, because StepResolution treats the next index as the next size up.
// IndexOfCurrentResolution has the count of 3 written into its loop, so a new row needs that
// changed too.
const SelectableComp::ResolutionEntry kResolutionList[] = {
    {{1280.0f, 720.0f}, "./data/Textures/Settings_Menu\\1280x720.png"},
    {{1600.0f, 900.0f}, "./data/Textures/Settings_Menu\\1600x900.png"},
    {{1920.0f, 1080.0f}, "./data/Textures/Settings_Menu\\1920x1080.png"}};

// The entry of the window's current resolution, or the first one.
int32_t IndexOfCurrentResolution()
{
    // The comparison is exact, which suits whole pixel sizes. A size outside the list, say 1366 x
    // 768, yields 0, and the first plus click then goes to 1600 x 900.
    const glm::vec2 current = Settings::Instance()->mCurrentResolution;
    for (int32_t i = 0; i < 3; ++i)
        if (kResolutionList[i].mSize == current)
            return i;
    return 0;
}

// An absent key leaves the value as it was, so callers preload it with the fallback. A key of the
// wrong type throws out of get.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& value)
{
    if (auto it = j.find(key); it != j.end())
        value = it->get<T>();
}

// Callers run this after the window has its new size or mode, so that the targets are created
// against the new state.
void RefreshRenderTargets()
{
    RenderManager::Instance()->DeleteRenderTargets();
    RenderManager::Instance()->CreateRenderTargets();
}
} // namespace

const std::vector<int32_t>& SelectableComp::InspectorOrder()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<int32_t> order = [] {
        std::vector<int32_t> values;
        // Values 0 to 21 keep their enum order; the last four are appended by hand as 23, 22, 24,
        // 25. Position and value therefore differ at 22 and 23, and a new action must be added to
        // the second loop to show up in the inspector.
        for (int32_t v = 0; v <= static_cast<int32_t>(MenuAction::GoToQuit); ++v)
            values.push_back(v);
        for (MenuAction last : {MenuAction::BackToMenuInGame, MenuAction::SettingsInGame, MenuAction::GoToCheck,
                                MenuAction::VSync})
            values.push_back(static_cast<int32_t>(last));
        return values;
    }();
    return order;
}

const char* SelectableComp::ActionName(int32_t action)
{
    // my_action comes from level data without a range check, so a number such as 40 or -1 must not
    // reach the table.
    return action >= 0 && action < kActionCount ? kActionNames[action] : "";
}

std::string SelectableComp::VolumeText(float volume)
{
    // Rounding up means a small remainder still shows as a step: 0.55 gives 5.5 and reads "6",
    // while 0 reads "0".
    return std::to_string(static_cast<int>(std::ceil(volume * 10.0f)));
}

void SelectableComp::ToJson(nlohmann::json& j) const
{
    IComp::ToJson(j);
    j["go_to_name"] = go_to_name;
    j["my_action"] = my_action;
    j["play_sound"] = play_sound;
    j["change_color"] = change_color;
    j["mInitialTex"] = mInitialTex;
    j["mFinalTex"] = mFinalTex;
    j["mChangeTexture"] = mChangeTexture;
    // The pair beginning with a string makes nlohmann build an object, and the four floats become
    // an array: {"Color": [r, g, b, a]}. FromJson expects this same nesting.
    j["color_changed"] = {{"Color", {color_changed.r, color_changed.g, color_changed.b, color_changed.a}}};
}

void SelectableComp::FromJson(const nlohmann::json& j)
{
    IComp::FromJson(j);
    // Read into a copy first: a wrongly typed key throws, and the button keeps what it had.
    SelectableComp read;
    // The copy starts with the present values, so a key missing from the JSON writes back what was
    // already there.
    read.go_to_name = go_to_name;
    read.my_action = my_action;
    read.play_sound = play_sound;
    read.change_color = change_color;
    read.mInitialTex = mInitialTex;
    read.mFinalTex = mFinalTex;
    read.mChangeTexture = mChangeTexture;
    read.color_changed = color_changed;
    Read(j, "go_to_name", read.go_to_name);
    Read(j, "my_action", read.my_action);
    Read(j, "play_sound", read.play_sound);
    Read(j, "change_color", read.change_color);
    Read(j, "mInitialTex", read.mInitialTex);
    Read(j, "mFinalTex", read.mFinalTex);
    Read(j, "mChangeTexture", read.mChangeTexture);
    if (auto it = j.find("color_changed"); it != j.end())
    {
        // A "color_changed" without "Color" throws here, still before the fields below are
        // replaced. An array of fewer than four numbers is skipped and the old colour stays.
        const nlohmann::json& color = it->at("Color");
        if (color.size() >= 4)
            read.color_changed = {color[0].get<float>(), color[1].get<float>(), color[2].get<float>(),
                                  color[3].get<float>()};
    }
    // The throwing reads are over at this point; a new field needs its line in all three blocks:
    // preload, read and hand back.
    go_to_name = read.go_to_name;
    my_action = read.my_action;
    play_sound = read.play_sound;
    change_color = read.change_color;
    mInitialTex = read.mInitialTex;
    mFinalTex = read.mFinalTex;
    mChangeTexture = read.mChangeTexture;
    color_changed = read.color_changed;
    // The inspector entry is a position, not an action value: my_action 23 sits at position 22. An
    // action missing from the order leaves the entry unchanged.
    const std::vector<int32_t>& order = InspectorOrder();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == my_action)
            mInspectorEntry = static_cast<int32_t>(i);
}

void SelectableComp::Initialize()
{
    MenuComponent::Initialize();
    GameObject* owner = GetOwner();
    mTransform = owner ? owner->GetComponent<TransformComponent>() : nullptr;
    // Update computes the hovered scale from this stored base, not from the current scale, so the
    // growth doesn't build up from one update to the next.
    if (mTransform)
        mBaseScale = glm::vec2(mTransform->GetComputedWorldScale());
    mCursorTransform = FindCursorTransform();
    mRenderable = owner ? owner->GetComponent<Renderable>() : nullptr;
    mSoundEmitter = owner ? owner->GetComponent<SoundEmiter>() : nullptr;
    mText = owner ? owner->GetComponent<TextRenderable>() : nullptr;
    if (mText)
    {
        mBaseTextScale = glm::vec2(mText->mTextTransform.mScale);
        mBaseTextColor = mText->mTextColor;
    }
    // Without a renderable or texture the path read from the file stands.
    if (std::string path = CurrentTexturePath(); !path.empty())
        mInitialTex = path;
    mResolutions.assign(std::begin(kResolutionList), std::end(kResolutionList));
    // The shared index starts from the window as the settings restored it.
    if (sResolutionIndex < 0)
        sResolutionIndex = IndexOfCurrentResolution();
    // Holds the mode the next click will set: true while windowed or without an SDL window. SDL's
    // desktop fullscreen flag includes the SDL_WINDOW_FULLSCREEN bit, so this test catches both
    // kinds.
    mFullscreen = !(Window::Instance()->GetSDLWindow() &&
                    (SDL_GetWindowFlags(Window::Instance()->GetSDLWindow()) & SDL_WINDOW_FULLSCREEN));
    const AudioManager* audio = AudioManager::Instance();
    // Also the next value: true unless effects and music are both muted, so with just one of them
    // muted the first click mutes the other as well.
    mMuteAll = !(audio->mMuteSfx && audio->mMuteMusic);
}

void SelectableComp::Update()
{
    // Without a transform there is no area to test, so such a button neither restyles nor reacts
    // to clicks.
    if (!mTransform)
        return;
    const bool hovered = IsHovered(*mTransform, mCursorTransform, OwnSpace());
    if (!hovered)
    {
        // The resting look is written on each update without hover, so no record of the moment the
        // cursor left is needed.
        if (mChangeTexture && mRenderable && !mInitialTex.empty())
            mRenderable->SetTexture(mInitialTex);
        mTransform->SetWorldScale(mBaseScale);
        // Not tied to change_color, so a label coloured while hovered goes back even if the option
        // is switched off meanwhile.
        if (mText)
            StyleLabel(mBaseTextColor, mBaseTextScale);
        return;
    }
    // A base of (2, 1) becomes (2.5, 1.25).
    mTransform->SetWorldScale(mBaseScale * kHoverScale);
    if (mChangeTexture && mRenderable && !mFinalTex.empty())
        mRenderable->SetTexture(mFinalTex);
    // change_color governs the label's size as well as its colour; with it off, hovering leaves
    // the label alone.
    if (mText && change_color)
        StyleLabel(color_changed, mBaseTextScale * kHoverTextScale);
    // Reached by a hovered button alone, because the branch above has returned. A missing
    // "Controls" object is passed over silently.
    if (PadMode() && InputManager::Instance()->IsPadButtonPressed(SDL_CONTROLLER_BUTTON_B))
    {
        GameObject* controls = OwnSpace() ? OwnSpace()->FindObjectByName("Controls") : nullptr;
        if (Renderable* renderable = controls ? controls->GetComponent<Renderable>() : nullptr)
            renderable->SetVisible(false);
    }
    // Comes after the hover texture is set, because actions such as Fullscreen or Sfx put a box
    // texture on the same renderable and would be overwritten in the same update.
    if (ClickPressed())
        DoAction();
}

// Callers check mText first; it is used here without a test.
void SelectableComp::StyleLabel(const glm::vec4& color, const glm::vec2& scale)
{
    mText->mTextColor = color;
    // The scale only once the label has its mesh (a level loaded behind the loading screen).
    if (mText->mMesh)
        mText->mTextTransform.mScale = {scale, 1.0f};
}

IComp* SelectableComp::CloneComponent() const
{
    // Carries over go_to_name alone; the remaining fields stay as the factory's new component has
    // them.
    auto* copy = Factory::Instance()->Create<SelectableComp>();
    copy->go_to_name = go_to_name;
    return copy;
}

Renderable* SelectableComp::OwnSpaceRenderable(const char* objectName) const
{
    GameObject* object = OwnSpace() ? OwnSpace()->FindObjectByName(objectName) : nullptr;
    Renderable* renderable = object ? object->GetComponent<Renderable>() : nullptr;
    if (!renderable)
        Console::Instance()->Print("Menu button: no object \"%s\" with a Renderable in its space", objectName);
    return renderable;
}

// With mChangeTexture on, the next Update puts mInitialTex or mFinalTex back over this picture if
// that path is set, so a check box relies on the option being off.
void SelectableComp::SetOwnTexture(const char* path)
{
    if (mRenderable)
        mRenderable->SetTexture(path);
}

void SelectableComp::ChangeLevelTo(const std::string& path)
{
    Scene::Instance()->RequestLevel(path);
    Scene::Instance()->mLevelChangeRequested = true;
    // The pause flag lives in the settings singleton, not in the level, so a button pressed in the
    // pause menu has to clear it or it carries over.
    Settings::Instance()->mPaused = false;
}

void SelectableComp::SwitchSpace(const char* target)
{
    // The target is looked up before anything is switched, so a wrong name leaves the current menu
    // as it was.
    Space* space = Scene::Instance()->FindSpace(target);
    if (!space)
    {
        // Switching off our own space would leave a screen without a menu.
        Console::Instance()->Print("Menu button: no space \"%s\"", target);
        return;
    }
    // Off first, then on: if the target is the button's own space, it ends up enabled.
    if (Space* own = OwnSpace())
        own->SetEnabled(false);
    space->SetEnabled(true);
}

void SelectableComp::StepResolution(int32_t delta)
{
    // Steps past either end are ignored, not wrapped: from index 2, plus gives 3 and returns. The
    // list is empty until Initialize fills it, so an earlier call returns here too.
    const int32_t next = sResolutionIndex + delta;
    if (next < 0 || next >= static_cast<int32_t>(mResolutions.size()))
        return;
    sResolutionIndex = next;
    const ResolutionEntry& entry = mResolutions[static_cast<size_t>(next)];
    // The window changes before the render targets are rebuilt, since these follow its size. The
    // picture comes last, and a missing "Resolution" object costs just that picture.
    Settings::Instance()->mCurrentResolution = entry.mSize;
    Window::Instance()->ChangeResolution(entry.mSize);
    RefreshRenderTargets();
    if (Renderable* shown = OwnSpaceRenderable("Resolution"))
        shown->SetTexture(entry.mTexture);
}

void SelectableComp::StepVolume(float& volume, bool up, bool minusFloor, const char* numberObject)
{
    // Tested before the step. Up works below 1.0. Down depends on minusFloor: with it, 0.1 may
    // still drop to 0; without it, 0.1 is the lowest value. The effects buttons pass true and the
    // music buttons false, so effects can reach silence by stepping and music stops at 0.1.
    if (up ? !(volume < 1.0f) : (minusFloor ? volume < 0.1f : !(volume > 0.1f)))
        return;
    // volume refers to the audio manager's own field, so the change stands even if the number
    // label isn't found.
    volume += up ? 0.1f : -0.1f;
    GameObject* object = OwnSpace() ? OwnSpace()->FindObjectByName(numberObject) : nullptr;
    TextRenderable* text = object ? object->GetComponent<TextRenderable>() : nullptr;
    if (text)
        text->SetText(VolumeText(volume));
    else
        Console::Instance()->Print("Menu button: no object \"%s\" with a TextRenderable in its space", numberObject);
}

void SelectableComp::DoAction()
{
    // Played ahead of the switch and whatever the action, so a button with None still sounds.
    if (mSoundEmitter && play_sound)
    {
        mSoundEmitter->Play();
        mSoundEmitter->mQueueActive = true;
    }
    Scene* scene = Scene::Instance();
    Settings* settings = Settings::Instance();
    AudioManager* audio = AudioManager::Instance();
    // A number outside the enum lands in default and does nothing.
    switch (static_cast<MenuAction>(my_action))
    {
    case MenuAction::ChangeLevel:
        ChangeLevelTo(go_to_name);
        break;
    case MenuAction::GoToMenu:
        ChangeLevelTo("./data/Levels\\MainMenu.lvl");
        break;
    case MenuAction::Settings:
        ChangeLevelTo("./data/Levels\\Settings.lvl");
        break;
    case MenuAction::GoToQuit:
        ChangeLevelTo("./data/Levels\\Quit.lvl");
        break;
    case MenuAction::Restart:
        scene->mLevelChangeRequested = true;
        // Unlike RestartFromCheckPoint, this forgets the reached checkpoint.
        Checkpoint::sReached = false;
        // Must be read before mCurrentLevel is cleared on the next line, since it is the fallback
        // when no gameplay level was recorded.
        scene->mNextLevel = scene->mLastGameplayLevel ? scene->mLastGameplayLevel : scene->mCurrentLevel;
        scene->mCurrentLevel = nullptr;
        settings->mPaused = false;
        break;
    case MenuAction::RestartFromCheckPoint:
        scene->mLevelChangeRequested = true;
        Checkpoint::Respawn();
        settings->mPaused = false;
        break;
    case MenuAction::Quit:
        MainEngine::Instance()->Quit();
        break;
    case MenuAction::Resume:
    {
        // A toggle: pressed while paused, it turns "Main" and "HUD" on and "PauseMenu" off;
        // pressed while running, it does the reverse. The list is built after the flip, so it uses
        // the new state.
        settings->mPaused = !settings->mPaused;
        const std::pair<const char*, bool> follow[] = {
            {"Main", !settings->mPaused}, {"PauseMenu", settings->mPaused}, {"HUD", !settings->mPaused}};
        for (const auto& [name, on] : follow)
        {
            // A missing space is reported and the others still follow the pause state.
            if (Space* space = scene->FindSpace(name))
                space->SetEnabled(on);
            else
                Console::Instance()->Print("Menu button: no space \"%s\"", name);
        }
        break;
    }
    case MenuAction::Credits:
        SwitchSpace("Credits");
        break;
    case MenuAction::DisplayControls:
        SwitchSpace("Controls");
        break;
    case MenuAction::SettingsInGame:
        SwitchSpace("Settings");
        break;
    case MenuAction::BackToMenuInGame:
        SwitchSpace("PauseMenu");
        break;
    case MenuAction::GoToCheck:
        SwitchSpace("CheckMenu");
        break;
    case MenuAction::DisplayCredits:
    {
        // Shows an object inside the button's own space, whereas the Credits action switches to
        // another space.
        GameObject* credits = OwnSpace() ? OwnSpace()->FindObjectByName("Credits") : nullptr;
        if (Renderable* renderable = credits ? credits->GetComponent<Renderable>() : nullptr)
            renderable->SetVisible(true);
        break;
    }
    case MenuAction::Resolution_plus:
        StepResolution(1);
        break;
    case MenuAction::Resolution_minus:
        StepResolution(-1);
        break;
    case MenuAction::Fullscreen:
        // From a window the flag is true: go fullscreen, show the checked box, then flip to false
        // so the next click returns to the window.
        Window::Instance()->SetFullscreen(mFullscreen);
        SetOwnTexture(mFullscreen ? kBoxCheck : kBoxClear);
        mFullscreen = !mFullscreen;
        RefreshRenderTargets();
        break;
    case MenuAction::Sfx:
        // The picture is picked from the old flag, before the flip: if effects were muted they are
        // about to sound, so the box gets its check. A checked box here means audible; Volume
        // works the same way.
        SetOwnTexture(audio->mMuteSfx ? kBoxCheck : kBoxClear);
        audio->mMuteSfx = !audio->mMuteSfx;
        break;
    case MenuAction::Volume:
        SetOwnTexture(audio->mMuteMusic ? kBoxCheck : kBoxClear);
        audio->mMuteMusic = !audio->mMuteMusic;
        break;
    case MenuAction::Sfx_plus:
        StepVolume(audio->mSfxVolume, true, true, "SfxNum");
        break;
    case MenuAction::Sfx_minus:
        StepVolume(audio->mSfxVolume, false, true, "SfxNum");
        break;
    case MenuAction::Volume_plus:
        StepVolume(audio->mMusicVolume, true, false, "MusicNum");
        break;
    case MenuAction::Volume_minus:
        StepVolume(audio->mMusicVolume, false, false, "MusicNum");
        break;
    case MenuAction::Mute_all:
    {
        // The "SfxOk" and "MusicOk" boxes mean audible while this button's own box means muted, so
        // they get opposite pictures. With mMuteAll true, both sounds are muted, those two are
        // cleared and this one is checked.
        audio->mMuteSfx = audio->mMuteMusic = mMuteAll;
        for (const char* name : {"SfxOk", "MusicOk"})
            if (Renderable* box = OwnSpaceRenderable(name))
                box->SetTexture(mMuteAll ? kBoxClear : kBoxCheck);
        SetOwnTexture(mMuteAll ? kBoxCheck : kBoxClear);
        mMuteAll = !mMuteAll;
        break;
    }
    case MenuAction::VSync:
        // Flipped first, unlike Sfx and Volume, so the interval and the picture below both use the
        // new value. SDL applies the swap interval to the current OpenGL context, so one must be
        // current on this thread.
        settings->mVsync = !settings->mVsync;
        SDL_GL_SetSwapInterval(settings->mVsync ? 1 : 0);
        SetOwnTexture(settings->mVsync ? kBoxCheck : kBoxClear);
        break;
    default:
        break;
    }
}

bool SelectableComp::Edit()
{
    // Static, so one texture choice state serves whichever button is being inspected.
    static TextureChoice sTexture;
    // Keeps these widget labels apart from the same labels in other components. Each PushID needs
    // its PopID, so an early return in between would unbalance ImGui's stack.
    ImGui::PushID("Selectable");
    bool changed = false;
    const std::vector<int32_t>& order = InspectorOrder();
    ImGui::PushID("ActionSelect");
    if (ImGui::BeginCombo("Action", ActionName(my_action)))
    {
        for (size_t i = 0; i < order.size(); ++i)
            if (ImGui::Selectable(ActionName(order[i]), order[i] == my_action))
            {
                mInspectorEntry = static_cast<int32_t>(i);
                my_action = order[i];
                changed = true;
            }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    ImGui::Checkbox("Play sound", &play_sound);
    // Refers to the last widget submitted, so it must directly follow its own. It reports a
    // finished edit, which keeps a colour or alpha drag from counting as a change on each frame.
    changed = ImGui::IsItemDeactivatedAfterEdit() || changed;
    ImGui::Checkbox("Change color", &change_color);
    changed = ImGui::IsItemDeactivatedAfterEdit() || changed;
    if (change_color)
    {
        ImGui::PushID("Color picker");
        // Writes three floats starting at r, so it relies on r, g and b lying next to each other;
        // alpha has its own slider.
        ImGui::ColorEdit3("Color Modulation", &color_changed.r);
        changed = ImGui::IsItemDeactivatedAfterEdit() || changed;
        ImGui::PopID();
        ImGui::SliderFloat("Alpha", &color_changed.a, 0.0f, 1.0f, "%.3f");
        changed = ImGui::IsItemDeactivatedAfterEdit() || changed;
    }
    if (my_action == static_cast<int32_t>(MenuAction::ChangeLevel))
    {
        ImGui::PushID("LevelSelect");
        if (ImGui::BeginCombo("Select level", go_to_name.c_str()))
        {
            // The highlighted row is remembered by its position in the resource map, so the
            // counter must advance for each entry, picked or not.
            int index = 0;
            for (const auto& [path, level] : ResourceManager::Instance()->Resources(kLevelResource))
            {
                if (ImGui::Selectable(path.c_str(), index == mInspectorLevelEntry))
                {
                    mInspectorLevelEntry = index;
                    mSelectedLevel = go_to_name = path;
                    changed = true;
                }
                ++index;
            }
            ImGui::EndCombo();
        }
        ImGui::PopID();
    }
    ImGui::Checkbox("Change Texture", &mChangeTexture);
    // The call stands on the left of || so the combo is still drawn when changed is already true.
    changed = TextureCombo(sTexture, CurrentTexturePath(), mFinalTex) || changed;
    ImGui::PopID();
    return changed;
}
