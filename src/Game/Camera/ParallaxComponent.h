#pragma once
#include "Engine/LogicComponent.h"

// A parallax layer.
class ParallaxComponent : public LogicComponent
{
    VORLUNE_TYPE(ParallaxComponent, "LogicComponent")

public:
    ParallaxComponent() : LogicComponent("ParallaxComponent") {}
};
