/*
 * Moves the menu pointer each frame from one of two sources: fixed steps from the pad's left
 * stick, or the mouse position converted to the world. The pad branch returns early, so the two
 * never mix in one frame. In either mode an owner without a transform is left alone.
 */
#include "Game/UI/Cursor.h"

#include <cmath>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Space/Space.h"

void Cursor::Update()
{
    TransformComponent* transform = GetOwner() ? GetOwner()->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return;
    if (PadMode())
    {
        InputManager::Instance()->GetLeftStick(mStickX, mStickY);
        glm::vec3 at = transform->GetWorldPosition();
        if (mStickX > kStickDeadZone)
            transform->SetWorldPosition({at.x + kStep, at.y, at.z});
        else if (mStickX < -kStickDeadZone)
            transform->SetWorldPosition({at.x - kStep, at.y, at.z});
        // Read again so the vertical step keeps the horizontal one: from (0, 0) with both axes
        // pushed, x goes to 5 first and the result is (5, 5), where the old value would put x back
        // to 0.
        at = transform->GetWorldPosition();
        if (mStickY > kStickDeadZone)
            transform->SetWorldPosition({at.x, at.y + kStep, at.z});
        else if (mStickY < -kStickDeadZone)
            transform->SetWorldPosition({at.x, at.y - kStep, at.z});
        return;
    }
    // Without a camera the cursor stays where it is (the buttons then compare the raw mouse).
    Space* space = OwnSpace();
    GameObject* camera = space ? space->FindObjectByName("Camera") : nullptr;
    if (!camera || !camera->GetComponent<CameraComponent>())
        return;
    const glm::vec2 world = MenuMouseWorldPosition(space);
    // Before the camera's first update its matrices cannot be inverted.
    if (!std::isfinite(world.x) || !std::isfinite(world.y))
        return;
    transform->SetWorldPosition({world.x, world.y, kMouseZ});
}

IComp* Cursor::CloneComponent() const
{
    // Nothing is copied, as the stick values are read afresh before each use.
    return Factory::Instance()->Create<Cursor>();
}
