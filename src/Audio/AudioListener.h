#pragma once
#include "Core/IComp.h"

// Where the player hears from.
class AudioListener : public IComp
{
    VORLUNE_TYPE(AudioListener, "IComp")

public:
    AudioListener() : IComp("AudioListener") {}
};
