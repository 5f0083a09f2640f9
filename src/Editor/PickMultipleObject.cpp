/*
 * Draws the box between the drag's start and the mouse, then turns it into a selection when button
 * 1 is released. Outline and search both use the first space alone. The release rebuilds the
 * machine's multi-pick list, and its count decides the next state.
 */
#include "Editor/PickMultipleObject.h"

#include <cmath>

#include "Core/GameObject.h"
#include "Editor/Editor.h"
#include "Editor/EditorStateMachine.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr glm::vec4 kCyan{0.0f, 1.0f, 1.0f, 1.0f};
}

void PickMultipleObject::Update()
{
    if (!mEditorMachine)
        return;
    EditorStateMachine& machine = *mEditorMachine;
    const glm::vec2 mouse = Editor::MouseWorldPoint();
    const glm::vec2 centre = (machine.mDragStart + mouse) * 0.5f;
    const glm::vec2 size = glm::abs(mouse - machine.mDragStart);
    Space* first = Scene::Instance()->GetFirstSpace();
    if (first)
        DrawOutline(*first, {centre, 0.0f}, size, 0.0f, kCyan);
    if (!InputManager::Instance()->IsMouseReleased(1))
        return;

    std::vector<GameObject*>& boxed = machine.mMultiPick;
    boxed.clear();
    if (first && first->IsEnabled())
        for (GameObject* object : first->GetObjects())
        {
            const auto* transform = object->GetComponent<TransformComponent>();
            if (!transform)
                continue;
            // On each axis the centres may lie apart by half the summed sizes: a drag from x 0 to
            // 4 has centre 2 and size 4, so an object at x 5 with scale 2 is taken, as 3 <= (4 +
            // 2) / 2.
            const glm::vec3& at = transform->GetWorldPosition();
            const glm::vec3 scale = transform->GetWorldScale();
            // Touching counts: an edge on the box's edge takes the object.
            if (std::fabs(at.x - centre.x) <= (size.x + scale.x) * 0.5f &&
                std::fabs(at.y - centre.y) <= (size.y + scale.y) * 0.5f)
                boxed.push_back(object);
        }
    if (boxed.size() == 1)
    {
        // Pick needs the front entry, so the list is emptied after it.
        machine.Pick(boxed.front());
        boxed.clear();
        machine.ChangeState("EditSelectedObject");
    }
    else
        machine.ChangeState(boxed.empty() ? "EditorIdle" : "EditMultipleObjects");
}
