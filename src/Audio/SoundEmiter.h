#pragma once
#include "Core/IComp.h"

// Plays an object's sounds, with positional attenuation.
class SoundEmiter : public IComp
{
    VORLUNE_TYPE(SoundEmiter, "IComp")

public:
    SoundEmiter() : IComp("SoundEmiter") {}
};
