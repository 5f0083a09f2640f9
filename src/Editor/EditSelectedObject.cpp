/*
 * Runs one frame of the inspector for the picked object. With nothing picked it goes back to the
 * idle state; otherwise the Ctrl + Delete shortcut is handled before any window exists, and the
 * window then edits the object in place. Finished component edits, removals and deletions are
 * reported to the Changer. Once Begin has been called, a path that leaves early has to close the
 * window itself, which is what the endWindow argument of the two helpers is for.
 */
#include "Editor/EditSelectedObject.h"

#include <SDL.h>
#include <imgui.h>

#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Editor/Changer.h"
#include "Editor/Editor.h"
#include "Editor/EditorCommands.h"
#include "Editor/EditorStateMachine.h"
#include "Editor/EditorWidgets.h"
#include "Editor/Gizmo.h"
#include "Editor/Menus.h"
#include "Editor/WindowLayout.h"
#include "Graphics/ParticleEmitter.h"
#include "Engine/InputManager.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr glm::vec4 kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

// Kept between frames, like the window itself.
char sExportName[Menus::kShortBufferSize] = {};
char sRename[Menus::kNameBufferSize] = {};

// endWindow is true when the caller stands between ImGui::Begin and ImGui::End, since ImGui needs
// one End for each Begin. The shortcut passes false, the "Delete" button true.
void LeaveForIdle(EditorStateMachine& machine, bool endWindow)
{
    machine.ChangeState("EditorIdle");
    if (endWindow)
        ImGui::End();
    machine.Unpick();
}

void DeleteObject(EditorStateMachine& machine, GameObject* object, bool endWindow)
{
    // Recorded first, while the object is still whole and in its space.
    Changer::Instance()->Record(object, kObjectDeleted);
    if (Space* space = object->GetSpace())
        space->DestroyObject(object);
    LeaveForIdle(machine, endWindow);
}
} // namespace

void EditSelectedObject::Update()
{
    if (!mEditorMachine)
        return;
    EditorStateMachine& machine = *mEditorMachine;
    GameObject* object = machine.GetPickedObject();
    if (!object)
    {
        machine.ChangeState("EditorIdle");
        return;
    }
    const InputManager* input = InputManager::Instance();
    if (input->IsKeyPressed(SDL_SCANCODE_DELETE) && input->IsKeyHeld(SDL_SCANCODE_LCTRL))
    {
        DeleteObject(machine, object, false);
        return;
    }
    // Without a started frame no ImGui call may be made. The shortcut above needs none, so it
    // works here too.
    if (!Editor::Instance()->HasFrame())
        return;
    WindowLayout::PlaceNext("Game Object Inspector");
    // Begin gives false for a collapsed window, yet End is still owed. In that case the outline
    // and the mouse check further down are left out as well.
    if (!ImGui::Begin("Game Object Inspector"))
    {
        ImGui::End();
        return;
    }
    // Fields take a share of the width inside the scroll bar, leaving their labels the rest.
    ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x * 0.6f);
    Menus* menus = Menus::Instance();
    if (ImGui::CollapsingHeader("Exporting"))
    {
        ImGui::InputText("Export name", sExportName, sizeof(sExportName));
        if (ImGui::Button("Export"))
            EditorCommands::ExportObject(*object, sExportName);
    }
    ImGui::TextUnformatted(("Name: " + object->GetName()).c_str());
    ImGui::SameLine();
    // Read before the button, so in the frame of the click the text still shows the old number;
    // the new one appears a frame later.
    const uint32_t shownUid = object->GetUID();
    if (ImGui::Button("Generate New ID"))
        EditorCommands::GenerateNewId(*object);
    ImGui::Text("UID: %u", shownUid);
    if (InputTextWithApply("Rename", sRename))
    {
        object->SetName(sRename);
        ClearBuffer64(sRename);
    }
    const std::string spaceName = object->GetSpace() ? object->GetSpace()->GetName() : std::string();
    ImGui::TextUnformatted(("Parent Space: " + spaceName).c_str());
    if (ImGui::CollapsingHeader("ChangeFromSpace") && ImGui::TreeNode("List of Spaces"))
    {
        const std::vector<Space*> spaces = Scene::Instance()->GetSpaces();
        for (Space* space : spaces)
        {
            // Two spaces may share a name; the pointer as ID keeps their entries apart for ImGui.
            ImGui::PushID(space);
            if (ImGui::Selectable(space->GetName().c_str()))
                EditorCommands::MoveToSpace(object, space);
            ImGui::PopID();
        }
        ImGui::TreePop();
    }
    ImGui::TextUnformatted(("Archetype: " + object->GetArchetypeName()).c_str());
    // For an object without a name the click does nothing.
    if (ImGui::Selectable("Save To Archetype") && !object->GetName().empty())
        ResourceManager::Instance()->SaveArchetype(object);
    if (ImGui::Selectable("Remove from archetype"))
        object->ClearArchetypeName();
    if (ImGui::Button("ManageTags"))
        ImGui::OpenPopup("Game Object Tags Menu");
    menus->ShowObjectTagsMenu(object);
    menus->ShowAddComponentMenu(object);

    // A copy: a removal leaves the object's list at once and the listing goes on after it.
    const std::vector<IComp*> components = object->GetComponents();
    for (IComp* component : components)
    {
        if (!ImGui::CollapsingHeader(component->GetName().c_str()))
        {
            // A closed header hides the emitter's window, so the editor stops drawing its particles.
            if (auto* emitter = dynamic_cast<ParticleEmitter*>(component))
                emitter->mInspectorOpen = false;
            continue;
        }
        // The result is kept in a local, so the component is not touched again after the button
        // below may have removed it.
        const bool ended = component->Edit();
        ImGui::PushID(component);
        if (ImGui::Button("Remove this components"))
        {
            object->RemoveComponent(component);
            Changer::Instance()->Record(object, kObjectEdited);
        }
        ImGui::PopID();
        if (ended)
            Changer::Instance()->Record(object, kObjectEdited);
    }
    // Pairs with the PushItemWidth above and comes before the early returns below, which would
    // otherwise leave the width pushed.
    ImGui::PopItemWidth();
    Gizmo::Get().EndInspectorFrame();

    if (ImGui::Button("Delete"))
    {
        DeleteObject(machine, object, true);
        return;
    }
    // IsWindowFocused asks about the current window, so this test has to stay between Begin and
    // End.
    if (input->IsMousePressed(2) && machine.IsMouseFree() && !ImGui::IsWindowFocused())
    {
        LeaveForIdle(machine, true);
        return;
    }
    // The outline goes into the first space, whichever space the object itself belongs to.
    if (const auto* transform = object->GetComponent<TransformComponent>())
        if (Space* first = Scene::Instance()->GetFirstSpace())
            DrawOutline(*first, transform->GetWorldPosition(), glm::vec2(transform->GetWorldScale()),
                        transform->GetWorldAngle(), kMagenta);
    ImGui::End();
}
