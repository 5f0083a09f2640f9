/*
 * Runs the editor's selection states and holds what they share: the picked object, the candidate
 * lists and the multiple pick. Each frame the ImGui hover and focus flags are refreshed before the
 * current state runs, so states decide on fresh values. The selections are raw pointers, so Forget
 * must be called before an object goes away.
 */
#include "Editor/EditorStateMachine.h"

#include <algorithm>

#include <imgui.h>

#include "Core/GameObject.h"
#include "Editor/Changer.h"
#include "Editor/EditMultipleObjects.h"
#include "Editor/EditSelectedObject.h"
#include "Editor/Editor.h"
#include "Editor/EditorIdle.h"
#include "Editor/PickMultipleObject.h"
#include "Editor/PickObject.h"
#include "Editor/SelectObjectFromList.h"
#include "Engine/State.h"

void EditorStateMachine::Initialize()
{
    // Guards against adding the states twice when Initialize runs again.
    if (mStates.empty())
    {
        AddState(new EditorIdle());
        AddState(new PickObject());
        AddState(new PickMultipleObject());
        AddState(new EditMultipleObjects());
        AddState(new SelectObjectFromList());
        AddState(new EditSelectedObject());
        mInitialState = mCurrentState = FindState("EditorIdle");
    }
    StateMachine::Initialize();
}

void EditorStateMachine::Update()
{
    // Last frame's value is saved before being overwritten; without an ImGui frame both current
    // flags stay false.
    mUiHoveredBefore = mUiHoveredNow;
    mUiHoveredNow = mUiFocused = false;
    if (Editor::Instance()->HasFrame())
    {
        // A window under the mouse counts as hovered, whether or not an item is.
        mUiHoveredNow = ImGui::IsAnyItemHovered() || ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow);
        mUiFocused = ImGui::IsWindowFocused(ImGuiFocusedFlags_AnyWindow);
    }
    StateMachine::Update();
}

void EditorStateMachine::Pick(GameObject* object)
{
    // Skeleton drawables carry no editor pause yet; once they do, the picked one plays here.
    Changer::WritePickedSnapshot(object);
    mPicked = object;
}

void EditorStateMachine::Unpick()
{
    mPicked = nullptr;
}

void EditorStateMachine::Forget(const GameObject* object)
{
    if (mPicked == object)
        mPicked = nullptr;
    for (auto it = mCandidates.begin(); it != mCandidates.end();)
    {
        std::vector<GameObject*>& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), object), list.end());
        // An emptied list is removed with its key; erase returns the next valid iterator.
        it = list.empty() ? mCandidates.erase(it) : std::next(it);
    }
    mMultiPick.erase(std::remove(mMultiPick.begin(), mMultiPick.end(), object), mMultiPick.end());
}

void EditorStateMachine::StartBoxSelection()
{
    // Stores the drag's starting corner before the state changes.
    mDragStart = Editor::MouseWorldPoint();
    Unpick();
    ChangeState("PickMultipleObject");
}
