#pragma once
#include <glm/vec2.hpp>

#include "Editor/EditorState.h"

// Moves (right drag) or scales (Ctrl + right drag) every boxed object together; middle click
// leaves, Ctrl + Delete destroys them, a new left drag boxes again.
class EditMultipleObjects : public EditorState
{
    VORLUNE_TYPE(EditMultipleObjects, "State")

public:
    EditMultipleObjects() : EditorState("EditMultipleObjects") {}
    void Update() override;

    bool mMoving = false;
    bool mScaling = false;
    // Mouse world point at the end of the last frame of the drag.
    glm::vec2 mLastMouse{0.0f, 0.0f};
};
