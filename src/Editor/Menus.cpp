/*
 * Draws the editor's main menu bar, its tool windows and the search windows, and passes the user's
 * choices on to EditorCommands, the scene or the editor state machine. The menu bar mostly flips
 * open flags, and the matching Show methods read those flags to draw their windows, so a window
 * outlives the menu that opened it. Search results and chosen spaces are kept between frames as
 * plain pointers, which is why ForgetObject and ForgetSpace must run before an object or space is
 * freed. The component combos depend on the name arrays made by BuildComboArrays.
 */
#include "Editor/Menus.h"

#include <algorithm>
#include <functional>

#include <SDL.h>
#include <glm/vec4.hpp>
#include <imgui.h>
#include <imgui_internal.h>

#include "Core/GameObject.h"
#include "Editor/Changer.h"
#include "Editor/Editor.h"
#include "Editor/EditorCommands.h"
#include "Editor/EditorPopups.h"
#include "Editor/EditorStateMachine.h"
#include "Engine/Archetype.h"
#include "Engine/Console.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Physics/CollisionTable.h"
#include "Platform/FileDialog.h"
#include "Space/Scene.h"
#include "Editor/EditorWidgets.h"
#include "Editor/WindowLayout.h"
#include "Engine/ResourceManager.h"
#include "Graphics/GLThread.h"
#include "Graphics/SkeletonRenderable.h"
#include "Graphics/TextRenderable.h"
#include "Space/Space.h"

namespace
{
// The resource types the manager holds, in its order (textures, sounds, levels, skeletons,
// archetypes).
constexpr int32_t kResourceTypes[] = {0, 1, 2, 3, 4};

// Removes every occurrence and keeps the order of the rest. Only the addresses are compared, so
// the object itself is not read.
void Forget(std::vector<GameObject*>& list, const GameObject* object)
{
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}
} // namespace

// The combo arrays and the loading object belong to the menus. ForgetObject clears mLoadingObject
// when that object goes away earlier, so it is not destroyed a second time here.
Menus::~Menus()
{
    FreeComboArrays();
    DestroyDetachedObject(mLoadingObject);
}

void Menus::ConsumeDeferredRenderables()
{
    // On a failed thread check the list stays as it is, so the waiting drawables are still there
    // for a later call.
    if (!CheckGLThread("Menus::ConsumeDeferredRenderables"))
        return;
    // A copy: the list is emptied only once every drawable has its mesh.
    const std::vector<Renderable*> waiting = mDeferredRenderables;
    for (Renderable* drawable : waiting)
    {
        // Skeletons and texts are the two kinds that get a mesh here; an entry of another type is
        // passed over and leaves the list with the rest.
        if (auto* skeleton = dynamic_cast<SkeletonRenderable*>(drawable))
            skeleton->CreateMesh();
        else if (auto* text = dynamic_cast<TextRenderable*>(drawable))
        {
            // A text that already has a mesh is rebuilt instead of being given a second one.
            if (text->mMesh)
                text->RebuildMesh();
            else
                text->CreateMesh();
        }
    }
    mDeferredRenderables.clear();
}

// The waiting list holds plain pointers that ConsumeDeferredRenderables follows, so a drawable
// must be taken out before it is freed. One that is not in the list is ignored.
void Menus::RemoveDeferredRenderable(Renderable* renderable)
{
    auto it = std::find(mDeferredRenderables.begin(), mDeferredRenderables.end(), renderable);
    if (it != mDeferredRenderables.end())
        mDeferredRenderables.erase(it);
}

void Menus::BuildComboArrays()
{
    // Frees the old arrays first, so this can run again after the editor's lists change. Each
    // count is stored with its array because FreeNameArray needs the same number to release the
    // buffers.
    FreeComboArrays();
    const Editor* editor = Editor::Instance();
    mComponentNames = MakeNameArray(editor->GetComponentList());
    mComponentNameCount = static_cast<int>(editor->GetComponentList().size());
    mStateMachineNames = MakeNameArray(editor->GetStateMachineList());
    mStateMachineNameCount = static_cast<int>(editor->GetStateMachineList().size());
}

void Menus::FreeComboArrays()
{
    FreeNameArray(mComponentNames, mComponentNameCount);
    FreeNameArray(mStateMachineNames, mStateMachineNameCount);
    // Null pointers and zero counts make a second call harmless, and the component combos are
    // skipped while the count is zero.
    mComponentNames = mStateMachineNames = nullptr;
    mComponentNameCount = mStateMachineNameCount = 0;
}

// Clears the loading object and removes the object from the four result lists owned here, so that
// the next frame's ListFound doesn't follow a dead pointer.
void Menus::ForgetObject(const GameObject* object)
{
    if (!object)
        return;
    if (mLoadingObject == object)
        mLoadingObject = nullptr;
    Forget(mCollisionGroupResults, object);
    Forget(mArchetypeResults, object);
    Forget(mComponentResults, object);
    Forget(mUidResults, object);
    // The tag list is the space's own: it forgets the object itself.
}

// Must run while the space still exists, because its tag lists are read here.
void Menus::ForgetSpace(const Space* space)
{
    if (!space)
        return;
    // Walks the addresses of the four choice members, so that each can be reset in place.
    for (Space** chosen : {&mTagSearchSpace, &mComponentSearchSpace, &mArchetypeSearchSpace, &mCollisionGroupSearchSpace})
        if (*chosen == space)
            *chosen = nullptr;
    if (!mTagResults)
        return;
    // mTagResults points at one of the space's own lists, so the test compares list addresses. A
    // list of another space with the same contents is left alone.
    for (const auto& [tag, list] : space->mTaggedObjects)
        if (&list == mTagResults)
            mTagResults = nullptr;
}

void Menus::ShowResourceList()
{
    if (!mResourceListOpen)
        return;
    WindowLayout::PlaceNext("Resource List Menu");
    if (ImGui::Begin("Resource List Menu", &mResourceListOpen))
    {
        const ResourceManager* resources = ResourceManager::Instance();
        for (int32_t type : kResourceTypes)
            for (const auto& [path, resource] : resources->Resources(type))
                ImGui::TextUnformatted(path.c_str());
        // Clears the same flag as the cross in the title bar. The window is still finished in this
        // frame and is gone in the next.
        if (ImGui::Button("Close"))
            mResourceListOpen = false;
    }
    ImGui::End();
}

namespace
{
const glm::vec4 kMagenta(1.0f, 0.0f, 1.0f, 1.0f);
const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);

// A click flips the flag, so the same item both opens and closes its window. A null help leaves
// out the marker.
void MenuItemWithHelp(const char* label, const char* help, bool& flag)
{
    if (help)
    {
        HelpMarker(help);
        ImGui::SameLine();
    }
    if (ImGui::MenuItem(label))
        flag = !flag;
}

// The popup name must match the one used where the popup is drawn, and both must run under the
// same ImGui id stack. That is why the bar calls the popup's Show method right after this button,
// inside the same menu.
void ButtonOpeningPopup(const char* label, const char* help, const char* popup)
{
    HelpMarker(help);
    ImGui::SameLine();
    if (ImGui::Button(label))
        ImGui::OpenPopup(popup);
}

// The object's world rectangle in the space's debug lines.
void Outline(Space* target, GameObject* object, const glm::vec4& colour, bool turned)
{
    // A null object, a missing transform or a missing space draws nothing. With turned false the
    // rectangle is drawn at angle 0, whatever the object's rotation.
    auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    if (!target || !transform)
        return;
    DrawOutline(*target, transform->GetWorldPosition(), glm::vec2(transform->GetWorldScale()),
                turned ? transform->GetWorldAngle() : 0.0f, colour);
}

// The chosen path, empty when the dialog was cancelled.
std::string ChooseFile(const char* title)
{
    FileDialog dialog;
    if (!dialog.Open(title) || dialog.mChosenPaths.empty())
        return {};
    // When several files were chosen, the first one is used.
    return dialog.mChosenPaths.front();
}

void FilesMenu()
{
    Menus* menus = Menus::Instance();
    HelpMarker("The level must be already loaded by dragging and dropping,\nor be loaded in this menu.");
    ImGui::SameLine();
    if (ImGui::BeginMenu("Load Level"))
    {
        std::vector<std::string> paths;
        // Type 2 is the levels. The paths are copied so that they can be sorted, and so that
        // LoadLevel doesn't run while the manager's own container is being walked.
        for (const auto& [path, resource] : ResourceManager::Instance()->Resources(2))
            paths.push_back(path);
        std::sort(paths.begin(), paths.end());
        for (const std::string& path : paths)
            if (ImGui::Button(path.c_str()))
            {
                EditorCommands::LoadLevel(path);
                // A button keeps a menu open; the level is chosen, so the whole menu goes.
                ImGui::CloseCurrentPopup();
            }
        // A cancelled dialog hands AddLevel an empty path.
        if (ImGui::Button("Add Level"))
            EditorCommands::AddLevel(ChooseFile("Open Level"));
        ImGui::EndMenu();
    }
    HelpMarker("Level name is required");
    ImGui::SameLine();
    if (ImGui::BeginMenu("New Level"))
    {
        ImGui::PushID("mLevelName");
        ImGui::InputText("Level Name: ", menus->mLevelName, sizeof(menus->mLevelName));
        ImGui::SameLine();
        if (ImGui::Button("Create"))
        {
            EditorCommands::NewLevel(menus->mLevelName);
            // Emptied after NewLevel has read it, so the field starts blank for the next level.
            std::fill(std::begin(menus->mLevelName), std::end(menus->mLevelName), '\0');
        }
        ImGui::PopID();
        ImGui::EndMenu();
    }
}
} // namespace

// Runs once per frame. Popups are drawn from inside their menus, while the search, archetype,
// console and resource entries just flip flags for windows drawn by other methods.
void Menus::ShowMainMenuBar()
{
    // Out of the way of the view until the user opens it.
    WindowLayout::PlaceDemo();
    ImGui::ShowDemoWindow();
    // A focused window keeps clicks from the scene: the collapsed demo never holds the focus.
    ImGuiWindow* demo = ImGui::FindWindowByName("Dear ImGui Demo");
    // Once collapsed, the demo gives up the keyboard focus, since IsSceneClickAllowed refuses
    // clicks while an ImGui window is focused.
    if (demo && demo->Collapsed && ImGui::GetCurrentContext()->NavWindow == demo)
        ImGui::SetWindowFocus(nullptr);
    // ImGui wants EndMainMenuBar only after a Begin that returned true, so this exit skips it. The
    // same holds for the menus below.
    if (!ImGui::BeginMainMenuBar())
        return;
    if (ImGui::BeginMenu("Files"))
    {
        FilesMenu();
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Option"))
    {
        HelpMarker("Simply go back to editor. If already in editor, reset the scene.");
        ImGui::SameLine();
        if (ImGui::MenuItem("Go Back to Editor"))
            EditorCommands::GoBackToEditor();
        HelpMarker("Generates new ids for all the objects in the scene");
        ImGui::SameLine();
        if (ImGui::MenuItem("Remove all duplicated IDs"))
            EditorCommands::RemoveDuplicatedIds();
        ButtonOpeningPopup("Editor Camera Menu", "Menu for the editor camera.", "Editor Camera menu");
        ShowEditorCameraMenu();
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Search"))
    {
        MenuItemWithHelp("Search By Collision Group", "Search all the objects with the specified collision group",
                         mSearchByCollisionGroupOpen);
        MenuItemWithHelp("Search By Archetype", "Search all the objects with the specified archetype", mSearchByArchetypeOpen);
        MenuItemWithHelp("Search By Component", "Search all the objects with the component searched", mSearchByComponentOpen);
        MenuItemWithHelp("Search By Tag", "Search all the objects with the tag searched", mSearchByTagOpen);
        MenuItemWithHelp("Search By UID", nullptr, mSearchByUidOpen);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Management"))
    {
        ButtonOpeningPopup("Manage Registered Tags", "Create or remove tags.", "TagsManagement");
        ShowTagsManagement(Scene::Instance()->GetAllTags());
        HelpMarker("Create game objects from archetypes");
        ImGui::SameLine();
        if (ImGui::Button("Archetypes Menu"))
            mArchetypesMenuOpen = !mArchetypesMenuOpen;
        ButtonOpeningPopup("Manage Collision Groups", "Add or remove collision groups", "Collision Groups menu");
        ShowCollisionGroupsMenu();
        ButtonOpeningPopup("Edit collision table", "Edit the collision policies of the existing groups.",
                           "Collision Table menu");
        ShowCollisionTableMenu();
        if (ImGui::Button("Import object"))
            EditorCommands::ImportObject(ChooseFile("Open Object"));
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Debug Console"))
    {
        MenuItemWithHelp("Show debug console", "Show debug console to see printed messages.", mDebugConsoleOpen);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Resource list"))
    {
        MenuItemWithHelp("Show Resource List", "Show a list of all the loaded resources.", mResourceListOpen);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Settings menu"))
    {
        ButtonOpeningPopup("Open settings", "Show the settings menu.", "Settings");
        ShowSettingsMenu();
        HelpMarker("Show all the objects colliders.");
        ImGui::SameLine();
        // The checkbox writes straight into the editor's flag, so there is nothing to apply
        // afterwards.
        ImGui::Checkbox("Show Colliders", &Editor::Instance()->mShowColliders);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Sound adjust"))
    {
        ShowSoundAdjust();
        ImGui::EndMenu();
    }
    ImGui::EndMainMenuBar();
}

void Menus::ShowDebugConsole()
{
    if (!mDebugConsoleOpen)
        return;
    WindowLayout::PlaceNext("Debug Console Menu");
    if (ImGui::Begin("Debug Console Menu", &mDebugConsoleOpen))
    {
        ImGui::PushID("Debug Console Menu");
        Console* console = Console::Instance();
        // Wrapped at the window's edge: a narrow console still shows whole lines.
        ImGui::PushTextWrapPos(0.0f);
        for (const std::string& line : console->Lines())
            ImGui::TextUnformatted(line.c_str());
        ImGui::PopTextWrapPos();
        // Scrolls to the last line only when the console reports a new message, so a user who
        // scrolled up to read is otherwise left in place.
        if (console->TakeNewMessage())
            ImGui::SetScrollHereY(1.0f);
        ImGui::PopID();
    }
    ImGui::End();
}

void Menus::ShowSpacesMenu()
{
    Scene* scene = Scene::Instance();
    WindowLayout::PlaceNext("Spaces Menu");
    // The window doesn't take the focus when it appears, because a focused window would block
    // clicks in the scene.
    if (!ImGui::Begin("Spaces Menu", nullptr, ImGuiWindowFlags_NoFocusOnAppearing))
    {
        // Unlike menus and popups, a window needs its End even when Begin returned false.
        ImGui::End();
        return;
    }
    // Fields end where the longest label still fits beside them, with or without a scroll bar.
    ImGui::PushItemWidth(-(ImGui::CalcTextSize("Level to export name").x + ImGui::GetStyle().ItemInnerSpacing.x));
    ImGui::PushID("SceneButtons");
    ImGui::Columns(3, "SceneButtons");
    const InputManager* input = InputManager::Instance();
    // The window is shown and not collapsed here, so the shortcut works only then.
    if (ImGui::Button("Play") || (input->IsKeyPressed(SDL_SCANCODE_F5) && input->IsKeyHeld(SDL_SCANCODE_LCTRL)))
        EditorCommands::Play();
    ImGui::NextColumn();
    if (ImGui::Button("Reset"))
    {
        scene->ReloadLevel();
        EditorCommands::DropEditorHold();
    }
    ImGui::NextColumn();
    if (ImGui::Button("Save"))
        scene->SaveLevel();
    ImGui::Columns(1);
    ImGui::PopID();

    if (ImGui::CollapsingHeader("Excporting"))
    {
        ImGui::InputText("Level to export name", mExportLevelName, sizeof(mExportLevelName));
        if (ImGui::Button("Export Level"))
            EditorCommands::ExportLevel(mExportLevelName);
    }
    ImGui::InputText("NewSpaceName", mNewSpaceName, sizeof(mNewSpaceName));
    // The button comes first in the test so that it is drawn with an empty name too; such a name
    // creates nothing.
    if (ImGui::Button("Create Space") && mNewSpaceName[0])
    {
        Changer::Instance()->Record(scene->GetOrCreateSpace(mNewSpaceName), kSpaceCreated);
        std::fill(std::begin(mNewSpaceName), std::end(mNewSpaceName), '\0');
    }
    if (ImGui::CollapsingHeader("Spaces List"))
    {
        // A copy, because "Delete" below changes the scene's spaces during the walk.
        const std::vector<Space*> spaces = scene->GetSpaces();
        for (Space* space : spaces)
        {
            // The nodes repeat the same labels, so the space's address keeps their ImGui ids
            // apart.
            ImGui::PushID(space);
            if (ImGui::TreeNode(space->GetName().c_str()))
            {
                // A local copy, so that a change goes through SetEnabled instead of being written
                // directly. The partitioning and grid fields below are edited in place.
                bool enabled = space->IsEnabled();
                if (ImGui::Checkbox("Enabled", &enabled))
                    space->SetEnabled(enabled);
                ImGui::Checkbox("Space Partitioning Enabled", &space->mSpacePartitioningEnabled);
                ImGui::Checkbox("Custom grid size Enabled", &space->mCustomGridSize);
                ImGui::SliderInt("Grid X", &space->mGridX, 0, 50000, "%d");
                ImGui::SliderInt("Grid Y", &space->mGridY, 0, 50000, "%d");
                bool deleted = false;
                // The space named "Main" gets neither a rename field nor a delete button.
                if (space->GetName() != "Main")
                {
                    // One buffer serves the rename field of all the spaces, so a half-typed name
                    // shows in the other open nodes as well. It is cleared once applied.
                    if (InputTextWithApply("Rename", mSpaceRename))
                    {
                        space->SetName(mSpaceRename);
                        ClearBuffer64(mSpaceRename);
                    }
                    if (ImGui::Button("Delete"))
                    {
                        EditorCommands::DeleteSpace(space);
                        // From here on the space must not be touched. The flag skips the remaining
                        // widgets that use it, while the tree and id scopes are still closed
                        // below.
                        deleted = true;
                    }
                }
                if (!deleted && ImGui::Button("Create Game Object"))
                    EditorCommands::CreateGameObject(space);
                if (!deleted)
                    ImGui::InputInt("Set Order", &space->GetOrder(), 1, 100);
                ImGui::TreePop();
                // Leaving early needs its own PopID to keep the id stack balanced. The spaces
                // after the deleted one are drawn again in the next frame.
                if (deleted)
                {
                    ImGui::PopID();
                    break;
                }
            }
            ImGui::PopID();
        }
    }
    ImGui::PopItemWidth();
    ImGui::End();
}

// Shows one tab per space with its root objects, and turns a click into a selection: a plain click
// edits one object, Ctrl adds to the group under edit.
void Menus::ShowGameObjectsMenu()
{
    Scene* scene = Scene::Instance();
    EditorStateMachine* machine = Editor::Instance()->GetStateMachine();
    WindowLayout::PlaceNext("Game Objects Menu");
    ImGui::Begin("Game Objects Menu", nullptr, ImGuiWindowFlags_NoFocusOnAppearing);
    if (ImGui::BeginTabBar("Spaces"))
    {
        for (Space* space : scene->GetSpaces())
        {
            ImGui::PushID(space);
            if (ImGui::BeginTabItem(space->GetName().c_str()))
            {
                ImGui::SetNextItemWidth(
                    -(ImGui::CalcTextSize("Search object").x + ImGui::GetStyle().ItemInnerSpacing.x));
                ImGui::InputText("Search object", mObjectSearchText, sizeof(mObjectSearchText));
                // EditHierarchy collects the reparenting wishes here, and they are applied after
                // the loop, so the hierarchy isn't rearranged while it is being walked.
                std::vector<GameObject::ReparentRequest> requests;
                const std::vector<GameObject*> roots = space->GetRootObjects();
                for (GameObject* object : roots)
                {
                    // The search text is compared with root names here, so a root that doesn't
                    // match is skipped together with the drawing of its hierarchy.
                    if (!EditorCommands::NameMatches(object->GetName(), mObjectSearchText))
                        continue;
                    ImGui::PushID(object);
                    // The click is remembered and handled after EditHierarchy, because
                    // IsItemHovered below must refer to this row and the children are drawn before
                    // the selection changes.
                    const bool clicked = ImGui::Selectable(object->GetName().c_str());
                    if (ImGui::IsItemHovered())
                        Outline(scene->GetFirstSpace(), object, kMagenta, true);
                    object->EditHierarchy(requests);
                    if (clicked && machine)
                    {
                        if (InputManager::Instance()->IsKeyHeld(SDL_SCANCODE_LCTRL))
                        {
                            // Adds the object without looking for it in the list, so Ctrl-clicking
                            // it twice lists it twice, which mMultiPick allows.
                            machine->ChangeStateByName("EditMultipleObjects");
                            machine->mMultiPick.push_back(object);
                        }
                        else
                        {
                            // A plain click ends the group: the list is emptied before the single
                            // object is selected and its editing state requested.
                            machine->mMultiPick.clear();
                            Editor::Instance()->SelectObject(object);
                            machine->ChangeStateByName("EditSelectedObject");
                        }
                    }
                    ImGui::PopID();
                }
                EditorCommands::ApplyReparenting(space, requests);
                ImGui::EndTabItem();
            }
            ImGui::PopID();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

namespace
{
// One button per space on one line; pressing one makes it the chosen space.
void SpaceButtons(Space*& chosen)
{
    bool first = true;
    for (Space* space : Scene::Instance()->GetSpaces())
    {
        if (!first)
            ImGui::SameLine();
        first = false;
        ImGui::PushID(space);
        if (ImGui::Button(space->GetName().c_str()))
            chosen = space;
        ImGui::PopID();
    }
}

// The head of a space-bound search: its "Close" and the space buttons. True with a chosen space.
bool SearchHead(bool& open, Space*& chosen)
{
    // Wrapped short of the "Close" beside it, so a narrow window keeps the whole line.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float close = ImGui::CalcTextSize("Close").x + style.FramePadding.x * 2.0f + style.ItemSpacing.x;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(ImGui::GetContentRegionAvail().x - close, 1.0f));
    ImGui::TextUnformatted("Select the space in which you want to look for.");
    ImGui::PopTextWrapPos();
    ImGui::SameLine();
    // Closing clears the flag but doesn't cut the frame short; the caller still draws its results
    // and ends the window.
    if (ImGui::Button("Close"))
        open = false;
    // The choice lasts between frames, so the result is also true when no button was pressed now
    // but a space was chosen earlier.
    SpaceButtons(chosen);
    return chosen != nullptr;
}

// "Found Objects" and one header per found object, each outlined in red in the space. An open
// header picks the object: every frame with pickEveryFrame (and the inspector asked for), else only
// while the editor has no selected object.
void ListFound(const std::vector<GameObject*>& found, Space* outlineSpace, bool pickEveryFrame)
{
    // With pickEveryFrame and several open headers, the last open one in the list is the last to
    // be selected in each frame. Without it, an open header leaves an existing selection alone, so
    // the user can go on with another object.
    ImGui::TextUnformatted("Found Objects");
    Editor* editor = Editor::Instance();
    // A copy: picking writes the pick's snapshot and may reach the lists.
    const std::vector<GameObject*> objects = found;
    for (GameObject* object : objects)
    {
        ImGui::PushID(object);
        if (ImGui::CollapsingHeader(object->GetName().c_str()))
        {
            if (pickEveryFrame)
            {
                editor->SelectObject(object);
                if (EditorStateMachine* machine = editor->GetStateMachine())
                    machine->ChangeStateByName("EditSelectedObject");
            }
            else if (!editor->GetSelectedObject())
                editor->SelectObject(object);
        }
        // Outside the header's test, so closed entries are outlined too.
        Outline(outlineSpace, object, kRed, false);
        ImGui::PopID();
    }
}
// A space-bound search whose chooser is a collapsing header: while the window's flag is set, its
// head, then (with a chosen space) the chooser inside the id scope and header, and the found objects.
void HeaderSearchWindow(const char* title, bool& open, Space*& space, const char* scope, const char* header,
                        const std::function<void(Space*)>& chooser,
                        const std::function<const std::vector<GameObject*>&()>& found, bool pickEveryFrame)
{
    // Shared by the tag, archetype and collision group searches, which differ in how they choose
    // and where they keep their results.
    if (!open)
        return;
    WindowLayout::PlaceNext(title);
    ImGui::Begin(title);
    if (SearchHead(open, space))
    {
        ImGui::PushID(scope);
        if (ImGui::CollapsingHeader(header))
            chooser(space);
        ImGui::PopID();
        // found is asked after the chooser has run, so a choice made in this frame is listed in
        // the same frame.
        ListFound(found(), space, pickEveryFrame);
    }
    ImGui::End();
}
} // namespace

// Turns "./data/Archetypes/Enemy.archetype" into "Enemy". A subfolder stays, so
// "./data/Archetypes/Boss/Big.archetype" gives "Boss/Big", and a path with neither part comes back
// unchanged.
std::string Menus::ArchetypeLabel(const std::string& path)
{
    std::string label = path;
    const std::string folder = "./data/Archetypes/";
    const std::string extension = ".archetype";
    if (const size_t at = label.find(folder); at != std::string::npos)
        label.erase(at, folder.size());
    if (const size_t at = label.find(extension); at != std::string::npos)
        label.erase(at, extension.size());
    return label;
}

void Menus::ShowSearchByUid()
{
    if (!mSearchByUidOpen)
        return;
    // There is no "Close" in this window; the menu item that opened it flips it shut again.
    WindowLayout::PlaceNext("Search By UID");
    ImGui::Begin("Search By UID");
    InputTextWithApply("Searched ID: ", mSearchedId);
    // Reads the id buffer as it stands at the press and replaces the earlier results.
    if (ImGui::Button("Search"))
        mUidResults = EditorCommands::SearchByUid(mSearchedId);
    // This search has no chosen space, so the outlines go into the first space's debug lines.
    ListFound(mUidResults, Scene::Instance()->GetFirstSpace(), false);
    if (ImGui::Button("Generate new IDS for them"))
        EditorCommands::GenerateNewIds(mUidResults);
    ImGui::End();
}

void Menus::ShowSearchByTag()
{
    // Static because the lambda below returns a reference to it when there is no tag list to show.
    static const std::vector<GameObject*> kNone;
    // mTagResults points at the space's live list, so objects tagged later appear without a new
    // search. The second lambda must spell out its reference return type: without it the vector
    // would be returned by value, and the reference handed on would outlive that copy.
    HeaderSearchWindow(
        "Search By Tag", mSearchByTagOpen, mTagSearchSpace, "SearchByTag", "TagToSearch",
        [this](Space* space) {
            const std::vector<std::string> tags = Scene::Instance()->GetAllTags();
            for (const std::string& tag : tags)
                if (ImGui::Selectable(tag.c_str()))
                    mTagResults = space->FindObjectsByTag(tag);
        },
        [this]() -> const std::vector<GameObject*>& { return mTagResults ? *mTagResults : kNone; }, false);
}

void Menus::ShowSearchByComponent()
{
    if (!mSearchByComponentOpen)
        return;
    // The first time the window opens, the search starts from the editor's archetype target. The
    // flag makes this happen once, so a later choice, or a space cleared by ForgetSpace, is not
    // overwritten.
    if (!mComponentSearchSpaceTaken)
    {
        mComponentSearchSpace = Editor::Instance()->mArchetypeTarget;
        mComponentSearchSpaceTaken = true;
    }
    WindowLayout::PlaceNext("SearchByComponent");
    ImGui::Begin("SearchByComponent");
    // SearchHead stands first so that the head is drawn even when there are no component names.
    if (SearchHead(mSearchByComponentOpen, mComponentSearchSpace) && mComponentNameCount > 0)
    {
        // The remembered index may be past the end after the names were rebuilt: choice 12 with 10
        // names becomes 9.
        mSearchComponentChoice = std::clamp(mSearchComponentChoice, 0, mComponentNameCount - 1);
        if (ImGui::BeginCombo("Components", mComponentNames[mSearchComponentChoice]))
        {
            for (int i = 0; i < mComponentNameCount; ++i)
                if (ImGui::Selectable(mComponentNames[i], i == mSearchComponentChoice))
                {
                    mSearchComponentChoice = i;
                    // GetComponentOwners fills the vector it is given, so the previous component's
                    // objects are removed first.
                    mComponentResults.clear();
                    mComponentSearchSpace->GetComponentOwners(mComponentNames[i], mComponentResults);
                }
            ImGui::EndCombo();
        }
    }
    // Outside the combo, so the results stay listed after it closes. The test is needed because
    // the head may still have no space.
    if (mComponentSearchSpace)
        ListFound(mComponentResults, mComponentSearchSpace, false);
    ImGui::End();
}

void Menus::ShowSearchByArchetype()
{
    // The last argument makes an open result header select its object in each frame and ask for
    // the single-object editing state.
    HeaderSearchWindow(
        "Search By Archetype", mSearchByArchetypeOpen, mArchetypeSearchSpace, "SearchByArchetype", "ArchetypeToSearch",
        [this](Space* space) {
            // Type 4 is the archetypes. The search is made with the shortened label, not with the
            // resource path.
            for (const auto& [path, resource] : ResourceManager::Instance()->Resources(4))
            {
                const std::string label = ArchetypeLabel(path);
                if (ImGui::Selectable(label.c_str()))
                    mArchetypeResults = space->FindObjectsByArchetype(label.c_str());
            }
        },
        [this]() -> const std::vector<GameObject*>& { return mArchetypeResults; }, true);
}

void Menus::ShowSearchByCollisionGroup()
{
    HeaderSearchWindow(
        "Search By Collision Group", mSearchByCollisionGroupOpen, mCollisionGroupSearchSpace, "SearchByCollisionGroup",
        "CollisionGroupToSearch",
        [this](Space* space) {
            for (const auto& [id, groupName] : CollisionTable::Instance()->mGroupNames)
            {
                // The group's id keeps rows with equal names apart for ImGui.
                ImGui::PushID(id);
                if (ImGui::Selectable(groupName.c_str()))
                    mCollisionGroupResults = space->FindObjectsByCollisionGroup(groupName.c_str());
                ImGui::PopID();
            }
        },
        [this]() -> const std::vector<GameObject*>& { return mCollisionGroupResults; }, true);
}

void Menus::ShowArchetypesMenu()
{
    if (!mArchetypesMenuOpen)
        return;
    Editor* editor = Editor::Instance();
    WindowLayout::PlaceNext("Archetypes Menu");
    ImGui::Begin("Archetypes Menu");
    ImGui::TextWrapped("%s", "Select the space in which you want to add the archetype.");
    ImGui::NewLine();
    // The choice is stored in the editor, not in this window, and the component search takes its
    // first space from the same member.
    SpaceButtons(editor->mArchetypeTarget);
    if (Space* target = editor->mArchetypeTarget)
    {
        ImGui::TextUnformatted("The archetype will be added to: ");
        ImGui::SameLine();
        ImGui::TextUnformatted(target->GetName().c_str());
        // The paths are held in a local list, so adding a copy of an archetype doesn't disturb the
        // loop.
        const std::vector<std::string> paths = ResourceManager::Instance()->ArchetypePaths();
        for (const std::string& path : paths)
            if (ImGui::Selectable(path.c_str()))
                EditorCommands::AddArchetypeCopy(path, target);
    }
    else
    {
        ImGui::NewLine();
        ImGui::TextUnformatted("There is no active space to add the object.");
    }
    if (ImGui::Button("Close"))
        mArchetypesMenuOpen = false;
    ImGui::End();
}

bool Menus::ShowObjectTagsMenu(GameObject* object)
{
    // Returns true just for frames in which the popup is open. EndPopup belongs to a successful
    // begin, so this exit must not call it.
    if (!object || !ImGui::BeginPopupModal("Game Object Tags Menu"))
        return false;
    TextFieldWithCreate("NewTag", mNewObjectTag, "CreateTag", [object](const char* text) { object->AddTag(text); });
    ImGui::NewLine();
    if (ImGui::CollapsingHeader("My Tags"))
        for (const std::string& tag : object->GetTags())
            ImGui::TextUnformatted(tag.c_str());
    // Both combos have an empty label, so each needs an id scope of its own: the object's address
    // here and "RemoveTag" below. In one shared scope they would get the same ImGui id.
    ImGui::PushID(object);
    if (ImGui::BeginCombo("", "Add Existing Tag"))
    {
        const std::vector<std::string> tags = Scene::Instance()->GetAllTags();
        for (const std::string& tag : tags)
            if (ImGui::Selectable(tag.c_str()))
                object->AddTag(tag);
        ImGui::EndCombo();
    }
    ImGui::PopID();
    // Read again after the widgets above, so a first tag added in this frame already brings up the
    // remove combo.
    if (!object->GetTags().empty())
    {
        ImGui::PushID("RemoveTag");
        if (ImGui::BeginCombo("", "Remove Tag"))
        {
            // A copy: the removal changes the object's list.
            const std::vector<std::string> tags = object->GetTags();
            for (const std::string& tag : tags)
                if (ImGui::Selectable(tag.c_str()))
                    object->RemoveTag(tag);
            ImGui::EndCombo();
        }
        ImGui::PopID();
    }
    if (ImGui::Button("Close"))
        ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return true;
}

void Menus::ShowAddComponentMenu(GameObject* object)
{
    if (!object || !ImGui::CollapsingHeader("AddComponent"))
        return;
    if (mComponentNameCount <= 0)
        return;
    // The last choice is kept across objects and frames, so it is brought back into range before
    // it indexes the names.
    mLastComponentChoice = std::clamp(mLastComponentChoice, 0, mComponentNameCount - 1);
    if (!ImGui::BeginCombo("Components", mComponentNames[mLastComponentChoice]))
        return;
    for (int i = 0; i < mComponentNameCount; ++i)
    {
        const bool selected = i == mLastComponentChoice;
        if (ImGui::Selectable(mComponentNames[i], selected))
        {
            mLastComponentChoice = i;
            // Choosing an entry adds the component at once, without a separate button, and
            // choosing the highlighted entry again adds it again through the same call.
            EditorCommands::AddComponent(object, mComponentNames[i]);
        }
        // Puts the initial focus on the current choice when the combo opens, so a long list starts
        // at that entry.
        if (selected)
            ImGui::SetItemDefaultFocus();
    }
    ImGui::EndCombo();
}
