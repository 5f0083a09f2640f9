#pragma once
#include "Editor/EditorState.h"

// Gathers the objects under the cursor by space name.
class PickObject : public EditorState
{
    VORLUNE_TYPE(PickObject, "State")

public:
    PickObject() : EditorState("PickObject") {}
    void Update() override;
};
