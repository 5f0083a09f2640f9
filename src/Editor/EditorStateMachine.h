#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/StateMachine.h"

class GameObject;

// The editor's picking and editing: a click picks (a popup chooses among overlapping objects), a
// left drag boxes several objects, and the chosen ones stay under edit until left. Owned by the
// editor, not a component: no owner. Main thread only.
class EditorStateMachine : public StateMachine
{
    VORLUNE_TYPE(EditorStateMachine, "StateMachine")

public:
    EditorStateMachine() : StateMachine("EditorStateMachine") {}

    // The six states, "EditorIdle" first and current without its Enter.
    void Initialize() override;
    // Reads ImGui's hover and focus for the frame, then the state switch and the current state.
    void Update() override;

    // The next state becomes the state of that name, or none when there is none.
    void ChangeStateByName(const std::string& stateName) { ChangeState(stateName); }
    // Writes the object's snapshot (null for none) and makes it the picked object.
    void Pick(GameObject* object);
    void Unpick();
    GameObject* GetPickedObject() const { return mPicked; }
    // Drops every reference to the object (it is about to be freed).
    void Forget(const GameObject* object);

    // No ImGui item or window under the mouse in this frame and the last.
    bool IsMouseFree() const { return !mUiHoveredNow && !mUiHoveredBefore; }
    // Mouse free and no ImGui window focused.
    bool IsSceneClickAllowed() const { return IsMouseFree() && !mUiFocused; }
    // EditorIdle's box start, shared with EditMultipleObjects.
    void StartBoxSelection();

    GameObject* mPicked = nullptr;
    // Objects under the cursor by the name of their space (spaces of one name share an entry).
    std::map<std::string, std::vector<GameObject*>> mCandidates;
    // Duplicates allowed: an object listed twice moves twice as far.
    std::vector<GameObject*> mMultiPick;
    glm::vec2 mDragStart{0.0f, 0.0f};

private:
    bool mUiHoveredNow = false;
    bool mUiHoveredBefore = false;
    bool mUiFocused = false;
};
