/*
 * Turns the mouse into a world point and collects the objects whose rotated box holds it, then
 * leaves for another state in the same update. The point comes from the editor's view, or outside
 * the editor from the first space's camera. The hits go into the state machine's candidate map,
 * which SelectObjectFromList reads next.
 */
#include "Editor/PickObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "Core/GameObject.h"
#include "Editor/Editor.h"
#include "Editor/EditorStateMachine.h"
#include "Engine/InputManager.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Physics/ShapeTests.h"
#include "Engine/Window.h"
#include "Graphics/CameraComponent.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
// The mouse in world units through the first space's "Camera"; false without that camera or a
// window.
bool GameMouseWorldPoint(glm::vec2& point)
{
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* camera = first ? first->FindObjectByName("Camera") : nullptr;
    const CameraComponent* component = camera ? camera->GetComponent<CameraComponent>() : nullptr;
    const Window* window = Window::Instance();
    const int32_t halfWidth = window->GetWidth() / 2, halfHeight = window->GetHeight() / 2;
    // A window one pixel wide also stops here: its half is 0, and a scale by 0 has no inverse.
    if (!component || halfWidth <= 0 || halfHeight <= 0)
        return false;
    const glm::vec2 mouse = InputManager::Instance()->GetMousePosition();
    // Undoing this scale brings pixels to the -1 to 1 range: with a width of 1280, a mouse x of
    // 320 becomes 320 / 640 = 0.5.
    const glm::mat4 viewport = glm::scale(glm::mat4(1.0f), glm::vec3(halfWidth, halfHeight, 1.0f));
    const glm::vec4 world =
        glm::inverse(component->GetCamToProj()) * glm::inverse(viewport) * glm::vec4(mouse, 0.0f, 1.0f);
    point = {world.x, world.y};
    return true;
}
} // namespace

void PickObject::Update()
{
    if (!mEditorMachine)
        return;
    std::map<std::string, std::vector<GameObject*>>& candidates = mEditorMachine->mCandidates;
    candidates.clear();
    glm::vec2 point = Editor::MouseWorldPoint();
    if (!Settings::Instance()->mInEditor && !GameMouseWorldPoint(point))
    {
        mEditorMachine->ChangeState("EditorIdle");
        return;
    }
    for (Space* space : Scene::Instance()->GetSpaces())
    {
        if (!space->IsEnabled())
            continue;
        for (GameObject* object : space->GetObjects())
        {
            const auto* transform = object->GetComponent<TransformComponent>();
            if (!transform)
                continue;
            const glm::vec3& centre = transform->GetWorldPosition();
            const glm::vec3 size = transform->GetWorldScale();
            // Indexing by name creates the entry on its first hit, so a space without hits adds no
            // key and an empty map means nothing was hit. Spaces that share a name share one list.
            if (IsPointInOrientedBox(point, centre, size.x, size.y, transform->GetWorldAngle()))
                candidates[space->GetName()].push_back(object);
        }
    }
    mEditorMachine->ChangeState(candidates.empty() ? "EditorIdle" : "SelectObjectFromList");
}
