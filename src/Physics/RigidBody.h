#pragma once
#include "Core/IComp.h"

// Dynamics of an object; the physics step updates it.
class RigidBody : public IComp
{
    VORLUNE_TYPE(RigidBody, "IComp")

public:
    RigidBody() : IComp("RigidBody") {}

    // Set by the player's movement: -1 moving left, +1 moving right, 0 standing. Not saved.
    float mMoveDirection = 0.0f;
};
