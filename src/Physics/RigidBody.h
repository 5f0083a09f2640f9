#pragma once
#include "Core/IComp.h"

// Dynamics of an object; the physics step updates it.
class RigidBody : public IComp
{
    VORLUNE_TYPE(RigidBody, "IComp")

public:
    RigidBody() : IComp("RigidBody") {}
};
