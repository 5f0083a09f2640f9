#pragma once
#include "Engine/State.h"

class EditorStateMachine;

// What the editor's six states share: the editor machine they belong to, set by Initialize.
class EditorState : public State
{
public:
    explicit EditorState(const char* stateName) : State(stateName) {}
    void Initialize() override;

protected:
    EditorStateMachine* mEditorMachine = nullptr;
};
