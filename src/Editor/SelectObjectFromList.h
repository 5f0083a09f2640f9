#pragma once
#include "Editor/EditorState.h"

// One candidate is picked at once; several are offered in the "Picked Objects" popup.
class SelectObjectFromList : public EditorState
{
    VORLUNE_TYPE(SelectObjectFromList, "State")

public:
    SelectObjectFromList() : EditorState("SelectObjectFromList") {}
    void Update() override;
};
