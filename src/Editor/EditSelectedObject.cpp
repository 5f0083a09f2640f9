#include "Editor/EditSelectedObject.h"

#include <imgui.h>

#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Editor/Changer.h"
#include "Editor/Editor.h"
#include "Editor/EditorStateMachine.h"
#include "Editor/Gizmo.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr glm::vec4 kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
}

// The inspector's commands (export, ids, names, spaces, archetypes, tags, adding and removing
// components, deleting) come with the inspector's own work; this is the part picking needs: every
// component's inspector, the journal of ended edits, the gizmo hand-over, the way out and the
// outline.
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
    if (!Editor::Instance()->HasFrame())
        return;
    if (!ImGui::Begin("Game Object Inspector"))
    {
        ImGui::End();
        return;
    }
    ImGui::Text("Name: %s", object->GetName().c_str());
    ImGui::Text("UID: %u", object->GetUID());
    const std::vector<IComp*> components = object->GetComponents();
    for (IComp* component : components)
    {
        if (!ImGui::CollapsingHeader(component->GetName().c_str()))
            continue;
        ImGui::PushID(component);
        const bool ended = component->Edit();
        ImGui::PopID();
        if (ended)
            Changer::Instance()->Record(object, kObjectEdited);
    }
    Gizmo::Get().EndInspectorFrame();

    if (InputManager::Instance()->IsMousePressed(2) && !ImGui::IsAnyItemHovered() && !ImGui::IsWindowFocused())
    {
        machine.ChangeState("EditorIdle");
        ImGui::End();
        machine.Unpick();
        return;
    }
    if (const auto* transform = object->GetComponent<TransformComponent>())
        if (Space* first = Scene::Instance()->GetFirstSpace())
        {
            DrawOutline(*first, transform->GetWorldPosition(), glm::vec2(transform->GetWorldScale()),
                        transform->GetWorldAngle(), kMagenta);
        }
    ImGui::End();
}
