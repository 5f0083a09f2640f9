#pragma once
#include "Engine/LogicComponent.h"

// The intro logos sequence.
class IntroCamera : public LogicComponent
{
    VORLUNE_TYPE(IntroCamera, "IComp")

public:
    IntroCamera() : LogicComponent("IntroCamera") {}
};
