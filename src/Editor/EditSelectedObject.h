#pragma once
#include "Editor/EditorState.h"

// The picked object under edit in the "Game Object Inspector" window.
class EditSelectedObject : public EditorState
{
    VORLUNE_TYPE(EditSelectedObject, "State")

public:
    EditSelectedObject() : EditorState("EditSelectedObject") {}
    void Update() override;
};
