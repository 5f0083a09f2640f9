/*
 * Composes a collider's local transform with its parent's, or with its owner's when no parent is
 * set yet.
 */
#include "Game/Enemies/ObstacleBox.h"

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Physics/Collider.h"

TransformData ObstacleBox(const Collider& collider)
{
    const TransformComponent& own = collider.GetTransform();
    const TransformComponent* parent = own.mParent;
    if (!parent && collider.GetOwner())
        parent = collider.GetOwner()->GetComponent<TransformComponent>();
    // With neither available, the local values are taken as the world box.
    if (!parent)
        return own.GetLocal();
    TransformData parentWorld = parent->GetWorld();
    parentWorld.mScale = parent->GetComputedWorldScale();
    return TransformData::Compose(parentWorld, own.GetLocal());
}
