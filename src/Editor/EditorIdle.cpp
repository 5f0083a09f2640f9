/*
 * Turns the left button into selection work: a fresh press picks one object, a button still held
 * starts a box.
 */
#include "Editor/EditorIdle.h"

#include "Editor/EditorStateMachine.h"
#include "Engine/InputManager.h"
#include "Engine/Settings.h"

void EditorIdle::Update()
{
    // The null check covers a machine that is no EditorStateMachine.
    if (!Settings::Instance()->mInEditor || !mEditorMachine || !mEditorMachine->IsSceneClickAllowed())
        return;
    const InputManager* input = InputManager::Instance();
    if (input->IsMousePressed(1))
        mEditorMachine->ChangeState("PickObject");
    else if (input->IsMouseHeld(1))
        mEditorMachine->StartBoxSelection();
}
