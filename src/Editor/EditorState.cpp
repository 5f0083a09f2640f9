/*
 * Narrows the owning machine once; another kind of machine leaves null.
 */
#include "Editor/EditorState.h"

#include "Editor/EditorStateMachine.h"

void EditorState::Initialize()
{
    State::Initialize();
    mEditorMachine = dynamic_cast<EditorStateMachine*>(mMachine);
}
