#pragma once
#include "Engine/LogicComponent.h"

// The level's music.
class BackgroundMusic : public LogicComponent
{
    VORLUNE_TYPE(BackgroundMusic, "LogicComponent")

public:
    BackgroundMusic() : LogicComponent("BackgroundMusic") {}
};
