#pragma once
#include "Core/IComp.h"

// A camera carried by an object: what a space is drawn through.
class CameraComponent : public IComp
{
    VORLUNE_TYPE(CameraComponent, "IComp")

public:
    CameraComponent() : IComp("CameraComponent") {}
};
