#pragma once
#include <cstdint>

#include "Core/IComp.h"
#include "Engine/TransformComponent.h"

class CollisionGroupUpdated;

// Collision shape of an object, with a transform of its own hung below the object's (the collider's
// transform has no owner) and a collision group.
class Collider : public IComp
{
    VORLUNE_TYPE(Collider, "IComp")

public:
    Collider();
    ~Collider() override;

    void Update() override;
    // A collider in the deleted group moves to the table's first group.
    void OnCollisionGroupUpdated(CollisionGroupUpdated* event);

    TransformComponent mTransform;
    int32_t mCollisionGroup = 0;
    int32_t Shape = 1; // 1 box, 2 circle, 4 oriented box
};
