#include "Editor/EditorStateMachine.h"

#include "Core/GameObject.h"

void EditorStateMachine::PickObject(GameObject* object)
{
    mPickedObjects.clear();
    mPickedList.clear();
    if (!object)
        return;
    mPickedObjects[object->GetUID()] = object;
    mPickedList.push_back(object);
}
