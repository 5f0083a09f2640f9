#pragma once
#include "Editor/EditorState.h"

// The box drag: drawn while the left button is held, its objects taken on the release.
class PickMultipleObject : public EditorState
{
    VORLUNE_TYPE(PickMultipleObject, "State")

public:
    PickMultipleObject() : EditorState("PickMultipleObject") {}
    void Update() override;
};
