#pragma once
#include <map>
#include <string>
#include <vector>

#include "Engine/StateMachine.h"

class GameObject;

// The editor's picking and editing states.
class EditorStateMachine : public StateMachine
{
    VORLUNE_TYPE(EditorStateMachine, "StateMachine")

public:
    EditorStateMachine() : StateMachine("EditorStateMachine") {}

    // The next state becomes the state of that name, or none when there is none.
    void ChangeStateByName(const std::string& stateName) { ChangeState(stateName); }
    void PickObject(GameObject* object);

    std::map<unsigned, GameObject*> mPickedObjects;
    std::vector<GameObject*> mPickedList;
};
