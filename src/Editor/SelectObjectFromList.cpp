#include "Editor/SelectObjectFromList.h"

#include <imgui.h>

#include "Core/GameObject.h"
#include "Editor/Editor.h"
#include "Editor/EditorStateMachine.h"
#include "Engine/InputManager.h"

namespace
{
constexpr const char* kPopup = "Picked Objects";
}

void SelectObjectFromList::Update()
{
    if (!mEditorMachine)
        return;
    EditorStateMachine& machine = *mEditorMachine;
    auto& candidates = machine.mCandidates;
    // Every candidate may have been freed since the pick.
    if (candidates.empty())
    {
        machine.ChangeState("EditorIdle");
        return;
    }
    auto pick = [&machine, &candidates](GameObject* object) {
        machine.Pick(object);
        candidates.clear();
        machine.ChangeState("EditSelectedObject");
    };
    if (candidates.size() == 1 && candidates.begin()->second.size() == 1)
    {
        pick(candidates.begin()->second.front());
        return;
    }
    if (!Editor::Instance()->HasFrame())
        return;
    ImGui::OpenPopup(kPopup);
    if (!ImGui::BeginPopup(kPopup))
        return;
    // The popup keeps ImGui's focus until the end of the frame of a click elsewhere (then ImGui
    // closes it and the next OpenPopup would bring it back): a press away from it leaves too.
    const bool away = !ImGui::IsWindowFocused() || !ImGui::IsWindowHovered();
    if (away && InputManager::Instance()->IsMousePressed(1))
    {
        candidates.clear();
        machine.ChangeState("EditorIdle");
        ImGui::EndPopup();
        return;
    }
    for (const auto& [spaceName, objects] : candidates)
    {
        if (!ImGui::CollapsingHeader(spaceName.c_str()))
            continue;
        for (GameObject* object : objects)
        {
            ImGui::PushID(object);
            const bool chosen = ImGui::Button(object->GetName().c_str());
            ImGui::PopID();
            if (chosen)
            {
                pick(object);
                ImGui::EndPopup();
                return;
            }
        }
    }
    ImGui::EndPopup();
}
