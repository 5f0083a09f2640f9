#pragma once
#include "Editor/EditorState.h"

// Waits for a left click (a pick) or a left drag (a box) in the scene, in editor mode.
class EditorIdle : public EditorState
{
    VORLUNE_TYPE(EditorIdle, "State")

public:
    EditorIdle() : EditorState("EditorIdle") {}
    void Update() override;
};
