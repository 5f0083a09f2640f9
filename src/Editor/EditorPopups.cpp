/*
 * Draws the editor's popups in immediate mode: the widgets read and write shared singletons such
 * as Settings, CollisionTable and AudioManager directly, so an edit is in place as soon as its
 * widget returns. A popup function leaves at once while its popup is closed; once the popup has
 * begun, it must reach EndPopup, either itself or through EndPopupWithClose. Half-entered values
 * and the chosen resolution index stay in Menus between frames. Small helpers translate stored
 * values into shown ones and back.
 */
#include "Editor/EditorPopups.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>

#include <imgui.h>

#include "Audio/AudioManager.h"
#include "Editor/EditorWidgets.h"
#include "Editor/Menus.h"
#include "Engine/Settings.h"
#include "Engine/Window.h"
#include "Game/UI/DialogSystem.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/RenderManager.h"
#include "Physics/CollisionPolicy.h"
#include "Physics/CollisionTable.h"
#include "Space/Scene.h"

namespace
{
struct ListedResolution
{
    const char* name;
    glm::vec2 size;
};
// The position in this table is what Menus keeps as the resolution index, so the combo,
// ResolutionIndex and ResolutionPreview must all read the same order.
const ListedResolution kResolutions[] = {
    {"1280x720", {1280.0f, 720.0f}}, {"1600x900", {1600.0f, 900.0f}}, {"1920x1080", {1920.0f, 1080.0f}}};

struct SettingsFlag
{
    const char* label;
    bool Settings::*field;
};
// Each row ties a label to a bool member of Settings through a member pointer; ShowSettingsMenu
// draws one checkbox per row, so a further plain flag needs only a further row.
const SettingsFlag kSettingsFlags[] = {
    {"Pause the game", &Settings::mPaused},
    {"Draw the debug lines", &Settings::mDebugDraw},
    {"Print the console in a txt", &Settings::mConsoleToText},
    {"Set fast load", &Settings::mFastLoad},
    {"Enable/Disable Space Partitioning", &Settings::mSpacePartitioning},
    {"Draw Space Partitioning partitions", &Settings::mDrawPartitions},
    {"Draw Active Space Partitioning partitions", &Settings::mDrawActivePartitions},
    {"Draw the scene as it would look ingame", &Settings::mEditorViewport},
    {"Enable the profiler", &Settings::mProfilerOn},
    {"Enable hot reload for resources", &Settings::mHotReload},
    {"Use threads for collisions", &Settings::mThreadedCollisions},
};

// Indexed by policy minus Ignore, so the order here must follow the policy values from Ignore up
// to Resolve.
const char* const kPolicyNames[] = {"Ignore", "DetectButNotResolve", "Resolve"};

constexpr float kDegreesToRadians = 0.017453292519943295f;
// The inverse of kRotateStoredPerShown (1 / 0.003); both must change together, or the speed would
// drift each time the field is drawn.
constexpr float kRotateShownPerStored = 333.3333333333333f;
constexpr float kRotateStoredPerShown = 0.003f;

void ResolutionsCombo(Settings& settings)
{
    Menus* menus = Menus::Instance();
    ImGui::PushID("ResolutionsCombo");
    // Taken before the combo is drawn, so a choice made in this frame appears in the closed combo
    // from the next frame on.
    const std::string preview = ResolutionPreview(menus->mResolutionIndex, settings.mCurrentResolution);
    if (ImGui::BeginCombo("Resolutions", preview.c_str()))
    {
        for (int32_t i = 0; i < static_cast<int32_t>(std::size(kResolutions)); ++i)
        {
            const bool selected = i == menus->mResolutionIndex;
            if (ImGui::Selectable(kResolutions[i].name, selected))
            {
                // The index, the setting and the window take the new size first; the render
                // targets are then deleted and created again, in that order.
                menus->mResolutionIndex = i;
                settings.mCurrentResolution = kResolutions[i].size;
                Window::Instance()->ChangeResolution(kResolutions[i].size);
                RenderManager::Instance()->DeleteRenderTargets();
                RenderManager::Instance()->CreateRenderTargets();
            }
            if (selected)
                ImGui::SetItemDefaultFocus();
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();
}

// In an id scope, a collapsing header with one selectable per name: choosing one hands it to
// remove and ends the list for that frame. names is a copy, as the removal changes the list.
void RemovalList(const char* scope, const char* header, const std::vector<std::string> names,
                 const std::function<void(const std::string&)>& remove)
{
    ImGui::PushID(scope);
    if (ImGui::CollapsingHeader(header))
        for (size_t i = 0; i < names.size(); ++i)
        {
            // The position serves as the id, so two equal names still give separate entries.
            ImGui::PushID(static_cast<int>(i));
            const bool chosen = ImGui::Selectable(names[i].c_str());
            // Popped before the choice is handled, so leaving the loop early keeps ImGui's id
            // stack balanced.
            ImGui::PopID();
            if (chosen)
            {
                remove(names[i]);
                break;
            }
        }
    ImGui::PopID();
}

// Ends the popup its caller began, so it has to be the caller's last ImGui call and must run only
// when BeginPopupModal returned true.
void EndPopupWithClose()
{
    if (ImGui::Button("Close"))
        ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void LanguageChoice()
{
    DialogSystem* dialogs = DialogSystem::Instance();
    ImGui::TextUnformatted("Current Language: ");
    ImGui::SameLine();
    ImGui::TextUnformatted(DialogSystem::LanguageName(dialogs->mCurrentLanguage));
    // The current language is printed above before the buttons run, so a click changes the printed
    // name one frame later.
    for (int32_t language = 0; language < DialogSystem::kLanguageCount; ++language)
        if (ImGui::Button(DialogSystem::LanguageName(language)))
            dialogs->mCurrentLanguage = language;
}
} // namespace

int32_t ResolutionIndex(const glm::vec2& size)
{
    // The floats are compared exactly, which works for whole pixel sizes: {1600, 900} gives 1,
    // while {1366, 768} matches no row and gives -1.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kResolutions)); ++i)
        if (kResolutions[i].size == size)
            return i;
    return -1;
}

std::string ResolutionPreview(int32_t index, const glm::vec2& size)
{
    if (index >= 0 && index < static_cast<int32_t>(std::size(kResolutions)))
        return kResolutions[index].name;
    // The casts drop any fraction, and to_string on a float would print decimals: index -1 with
    // {1366, 768} gives "1366x768".
    return std::to_string(static_cast<long long>(size.x)) + "x" + std::to_string(static_cast<long long>(size.y));
}

const char* PolicyName(int32_t policy)
{
    // The range check guards the array access; a value outside it falls through to the name of
    // Resolve.
    if (policy >= CollisionPolicy::Ignore && policy <= CollisionPolicy::Resolve)
        return kPolicyNames[policy - CollisionPolicy::Ignore];
    return kPolicyNames[CollisionPolicy::Resolve - CollisionPolicy::Ignore];
}

void ChoosePolicy(int32_t idA, int32_t idB, int32_t policy)
{
    // The bitwise or is the same in both orders: ids 2 and 4 give key 6 for (2, 4) and for (4, 2).
    // A group paired with itself uses its own id as key.
    CollisionTable::Instance()->mPolicies[idA | idB] = policy;
}

bool PolicyCell(int32_t idA, int32_t idB)
{
    CollisionTable* table = CollisionTable::Instance();
    const int32_t stored = table->GetPolicy(idA, idB);
    bool chosen = false;
    // The label is empty, so the caller must push a distinct id around each cell; otherwise the
    // combos would share one ImGui id.
    if (ImGui::BeginCombo("", PolicyName(stored)))
    {
        for (int32_t policy = CollisionPolicy::Ignore; policy <= CollisionPolicy::Resolve; ++policy)
        {
            // Compared with the policy read before the combo opened, so the highlight stays on the
            // old entry in the frame of the choice.
            const bool selected = policy == stored;
            if (ImGui::Selectable(PolicyName(policy), selected))
            {
                ChoosePolicy(idA, idB, policy);
                chosen = true;
            }
            if (selected)
                ImGui::SetItemDefaultFocus();
        }
        ImGui::EndCombo();
    }
    return chosen;
}

float ShownRotateSpeed(float stored)
{
    // A stored 0.03 is shown as about 10, and StoredRotateSpeed(10) gives 0.03 again.
    return stored * kRotateShownPerStored;
}

float StoredRotateSpeed(float shown)
{
    // The clamp acts on the shown scale, so the stored speed stays between 0.003 and 0.06; a typed
    // 50 becomes 20 and is stored as 0.06.
    return std::clamp(shown, 1.0f, 20.0f) * kRotateStoredPerShown;
}

bool CameraMoveVelocityField()
{
    Settings* settings = Settings::Instance();
    const bool changed = ImGui::DragFloat("Camera Move Velocity", &settings->mCameraMoveSpeed, 1.0f, 1.0f, 150.0f, "%.3f");
    // A typed value is not held to the drag's range.
    settings->mCameraMoveSpeed = std::clamp(settings->mCameraMoveSpeed, 1.0f, 150.0f);
    // Reports the edit itself, not the clamped outcome: typing 500 returns true and leaves 150
    // stored.
    return changed;
}

bool CameraRotateVelocityField()
{
    Settings* settings = Settings::Instance();
    float shown = ShownRotateSpeed(settings->mCameraRotateSpeed);
    const bool changed = ImGui::DragFloat("Camera Rotate Velocity", &shown, 1.0f, 1.0f, 20.0f, "%.3f");
    // Written back in every frame the field is drawn, edited or not, so a stored speed outside the
    // range is pulled into it: 0.09 shows as 30 and is stored as 0.06.
    settings->mCameraRotateSpeed = StoredRotateSpeed(shown);
    return changed;
}

void ShowSettingsMenu()
{
    bool open = true;
    if (!ImGui::BeginPopupModal("Settings", &open))
        return;
    Settings* settings = Settings::Instance();
    Menus* menus = Menus::Instance();
    // The size is looked up once and the flag is set even when the result is -1, so an unlisted
    // size is not searched for again each frame.
    if (!menus->mResolutionIndexSet)
    {
        menus->mResolutionIndex = ResolutionIndex(settings->mCurrentResolution);
        menus->mResolutionIndexSet = true;
    }
    ImGui::PushID("Settings");
    // The checkbox has already flipped the setting when it returns true, so the window receives
    // the new value.
    if (ImGui::Checkbox("Toggle FullScreen", &settings->mFullscreen))
        Window::Instance()->SetFullscreen(settings->mFullscreen);
    ResolutionsCombo(*settings);
    for (const SettingsFlag& flag : kSettingsFlags)
        ImGui::Checkbox(flag.label, &(settings->*flag.field));
    ImGui::Text("Last ID registered  %i", static_cast<int>(settings->mHighestUID));
    ImGui::Checkbox("Visual Grid", &settings->mVisualGrid);
    ImGui::SliderInt("Grid Size", &settings->mGridSize, 10, 500, "%d");
    LanguageChoice();
    if (ImGui::CollapsingHeader("Order Components"))
        for (const auto& [className, key] : settings->mComponentKeys)
        {
            ImGui::PushID(className.c_str());
            ImGui::Selectable(className.c_str());
            ImGui::SameLine();
            ImGui::Button(std::to_string(key).c_str());
            ImGui::PopID();
        }
    // The title bar's close button clears open; it ends the popup in the same way as the Close
    // button.
    if (ImGui::Button("Close") || !open)
        ImGui::CloseCurrentPopup();
    ImGui::PopID();
    ImGui::EndPopup();
}

void ShowEditorCameraMenu()
{
    if (!ImGui::BeginPopupModal("Editor Camera menu"))
        return;
    Menus* menus = Menus::Instance();
    EditorCamera* camera = RenderManager::Instance()->GetEditorCamera();
    ImGui::Columns(3);
    // Equal minimum and maximum mean no limit for DragFloat, so the position may be any value,
    // negative ones included.
    ImGui::DragFloat("X", &menus->mPendingCameraPosition.x, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::NextColumn();
    ImGui::DragFloat("Y", &menus->mPendingCameraPosition.y, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::NextColumn();
    // The button comes first in the condition, so it is drawn even without a camera; a click then
    // does nothing and keeps the entered values.
    if (ImGui::Button("Set Position") && camera)
    {
        // The entered position replaces the camera's instead of being added to it; the fields then
        // return to zero and the default depth for the next entry.
        camera->mPosition = glm::vec3(menus->mPendingCameraPosition, menus->mPendingCameraZ);
        menus->mPendingCameraPosition = glm::vec2(0.0f);
        menus->mPendingCameraZ = EditorCamera::kDefaultZ;
    }
    ImGui::Columns(1);
    CameraMoveVelocityField();
    ImGui::Columns(2);
    ImGui::DragFloat("Rotation", &menus->mPendingCameraRotation, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::NextColumn();
    if (ImGui::Button("Set Rotation") && camera)
    {
        // The field is in degrees and the camera's angle in radians: 90 becomes about 1.571.
        camera->mAngle = menus->mPendingCameraRotation * kDegreesToRadians;
        menus->mPendingCameraRotation = 0.0f;
    }
    ImGui::Columns(1);
    CameraRotateVelocityField();
    EndPopupWithClose();
}

void ShowCollisionGroupsMenu()
{
    if (!ImGui::BeginPopupModal("Collision Groups menu"))
        return;
    Menus* menus = Menus::Instance();
    CollisionTable* table = CollisionTable::Instance();
    TextFieldWithCreate("NewCollisionGroup", menus->mNewCollisionGroup, "CreateCollisionGroup",
                        [table](const char* text) { table->CreateGroup(text); });
    // Only the names are gathered, since DeleteGroup takes a name and not the id.
    std::vector<std::string> names;
    for (const auto& [id, groupName] : table->mGroupNames)
        names.push_back(groupName);
    RemovalList("Delete Collision Group", "Delete Collision Group", names,
                [table](const std::string& groupName) { table->DeleteGroup(groupName); });
    EndPopupWithClose();
}

void ShowCollisionTableMenu()
{
    if (!ImGui::BeginPopupModal("Collision Table menu"))
        return;
    // A copy, so the column count and both nested loops work on the same groups for the whole
    // table.
    const std::map<int32_t, std::string> groups = CollisionTable::Instance()->mGroupNames;
    // One extra column holds the row names: three groups give four columns and nine policy cells.
    const int columns = static_cast<int>(groups.size()) + 1;
    ImGui::PushID("CollisionTableColumns");
    ImGui::Columns(columns, "CollisionTableColumns");
    ImGui::PushItemWidth(-1.0f);
    ImGui::TextUnformatted("CollisionTable");
    // Spacers keep the plain names of the first column roughly level with the taller combos in the
    // others.
    ImGui::Dummy(ImVec2(0.0f, 6.5f));
    for (const auto& [id, groupName] : groups)
    {
        ImGui::TextUnformatted(groupName.c_str());
        ImGui::Dummy(ImVec2(0.0f, 6.5f));
    }
    int cell = 0;
    int column = 0;
    for (const auto& [idA, nameA] : groups)
    {
        ImGui::NextColumn();
        // The counter is raised before the comparison: with three groups, columns is 4 and the
        // third group is the last. Only that column draws separators, because one separator inside
        // ImGui columns spans them all.
        const bool last = ++column == columns - 1;
        auto gap = [last] {
            if (last)
                ImGui::Separator();
            else
                ImGui::Dummy(ImVec2(0.0f, 0.9f));
        };
        ImGui::TextUnformatted(nameA.c_str());
        gap();
        for (const auto& [idB, nameB] : groups)
        {
            // The counter runs on across columns, so each cell has its own id; PolicyCell's empty
            // label depends on this.
            ImGui::PushID(cell++);
            PolicyCell(idA, idB);
            ImGui::PopID();
            gap();
        }
    }
    ImGui::PopItemWidth();
    ImGui::Columns(1);
    ImGui::PopID();
    EndPopupWithClose();
}

void ShowTagsManagement(const std::vector<std::string>& levelTags)
{
    if (!ImGui::BeginPopupModal("TagsManagement"))
        return;
    Menus* menus = Menus::Instance();
    Scene* scene = Scene::Instance();
    TextFieldWithCreate("Register new tag", menus->mNewLevelTag, "CreateTag", [scene](const char* text) { scene->AddTag(text); });
    // RemovalList takes the tags by value, so RemoveTag may change the list behind levelTags while
    // the entries are being drawn.
    RemovalList("Delete tag", "Remove Tag", levelTags, [scene](const std::string& tag) { scene->RemoveTag(tag); });
    EndPopupWithClose();
}

void ShowSoundAdjust()
{
    AudioManager* audio = AudioManager::Instance();
    ImGui::SliderFloat("SFX Volume", &audio->mSfxVolume, 0.0f, 1.0f, "%.3f");
    ImGui::SliderFloat("Music Volume", &audio->mMusicVolume, 0.0f, 1.0f, "%.3f");
    ImGui::SliderFloat("Master Volume", &audio->mMasterVolume, 0.0f, 1.0f, "%.3f");
    // A typed value is not held to the slider's range; the mixer takes [0, 1].
    for (float* volume : {&audio->mSfxVolume, &audio->mMusicVolume, &audio->mMasterVolume})
        *volume = std::clamp(*volume, 0.0f, 1.0f);
    // The mutes are flags of their own: ticking one leaves the volume as it is, so unticking needs
    // no restoring.
    ImGui::Checkbox("Mute sfx volume", &audio->mMuteSfx);
    ImGui::Checkbox("Mute musix volume", &audio->mMuteMusic);
    ImGui::Checkbox("Mute master volume", &audio->mMuteMaster);
}
