#include "Game/Camera/CameraMachine.h"

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Space/Scene.h"
#include "Space/Space.h"

void CameraMachine::Initialize()
{
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* camera = first ? first->FindObjectByName("Camera") : nullptr;
    mCameraTransform = camera ? dynamic_cast<TransformComponent*>(camera->GetComponentByName("TransformComponent")) : nullptr;
    StateMachine::Initialize();
}
