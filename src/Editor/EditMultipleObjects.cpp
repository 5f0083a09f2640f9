/*
 * Runs the editor state for a group of picked objects. Each update first applies the mouse
 * movement to a running drag, then reads the buttons and keys, and finally outlines the objects,
 * so a drag starts in one update and takes effect from the next. An empty group, mouse button 2 or
 * Ctrl+Delete leads back to EditorIdle.
 */
#include "Editor/EditMultipleObjects.h"

#include <SDL2/SDL_scancode.h>

#include "Core/GameObject.h"
#include "Editor/Editor.h"
#include "Editor/EditorStateMachine.h"
#include "Engine/InputManager.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr glm::vec4 kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

// One axis of a multi-object scale drag: the local scale that grows the world size by delta, or
// the old one when the size would go negative.
float ScaledAxis(float local, float delta, const TransformComponent* parent, int axis)
{
    if (!parent)
        return local + delta >= 0.0f ? local + delta : local;
    const float parentScale = parent->GetWorldScale()[axis];
    // With parent scale 2, local scale 3 and delta 1 the world size is 7 and the new local scale
    // 3.5. With delta -7 it would be -1, so the local scale stays 3.
    const float world = delta + parentScale * local;
    if (world < 0.0f)
        return local;
    // A parent scale of zero cannot be divided by, so the local scale becomes 0.
    return parentScale == 0.0f ? 0.0f : world / parentScale;
}
} // namespace

void EditMultipleObjects::Update()
{
    if (!mEditorMachine)
        return;
    EditorStateMachine& machine = *mEditorMachine;
    std::vector<GameObject*>& objects = machine.mMultiPick;
    const InputManager* input = InputManager::Instance();
    if (objects.empty())
    {
        machine.ChangeState("EditorIdle");
        return;
    }
    if (input->IsMousePressed(2) && machine.IsMouseFree())
    {
        machine.ChangeState("EditorIdle");
        objects.clear();
        return;
    }

    const glm::vec2 mouse = Editor::MouseWorldPoint();
    const glm::vec2 delta = mouse - mLastMouse;
    if (mMoving || mScaling)
        for (GameObject* object : objects)
        {
            auto* transform = object->GetComponent<TransformComponent>();
            if (!transform)
                continue;
            if (mMoving)
            {
                const glm::vec3& at = transform->GetWorldPosition();
                transform->SetWorldPosition({at.x + delta.x, at.y + delta.y, at.z});
                continue;
            }
            // World values follow from the transform's own refresh.
            glm::vec3& local = transform->mLocal.mScale;
            local.x = ScaledAxis(local.x, delta.x, transform->GetParent(), 0);
            local.y = ScaledAxis(local.y, delta.y, transform->GetParent(), 1);
            local.z = 1.0f;
        }

    const bool ctrl = input->IsKeyHeld(SDL_SCANCODE_LCTRL);
    // Pressing Ctrl during a move sets both flags; the loop above tests mMoving first, so the move
    // goes on until both are cleared here.
    if (!input->mMouseButtons[3])
        mMoving = mScaling = false;
    if (machine.IsMouseFree() && input->IsMouseHeld(3))
    {
        if (ctrl)
            mScaling = true;
        else
            mMoving = true;
        // Stored after delta was used, so the next update sees only the movement since this one.
        // On the first update of a drag it sets the starting point, which keeps the objects from
        // jumping.
        mLastMouse = mouse;
    }

    if (input->IsKeyPressed(SDL_SCANCODE_DELETE) && ctrl)
    {
        // Not journalled: the journal files single objects only.
        for (GameObject* object : objects)
            if (Space* space = object->GetSpace())
                space->DestroyObject(object);
        machine.ChangeState("EditorIdle");
        objects.clear();
        return;
    }
    if (input->IsMouseHeld(1) && machine.IsSceneClickAllowed() && Settings::Instance()->mInEditor)
        machine.StartBoxSelection();
    // Outlines go through the first space, whichever space an object belongs to.
    Space* first = Scene::Instance()->GetFirstSpace();
    if (!first)
        return;
    for (GameObject* object : objects)
        if (const auto* transform = object->GetComponent<TransformComponent>())
        {
            DrawOutline(*first, transform->GetWorldPosition(), glm::vec2(transform->GetWorldScale()),
                        transform->GetWorldAngle(), kMagenta);
        }
}
