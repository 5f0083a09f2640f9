#pragma once
#include "Core/IComp.h"

class ChannelSlot;

// Plays an object's sounds, with positional attenuation.
class SoundEmiter : public IComp
{
    VORLUNE_TYPE(SoundEmiter, "IComp")

public:
    SoundEmiter() : IComp("SoundEmiter") {}

    // The slot of the main sound, or null when none plays.
    ChannelSlot* GetMainSlot() const { return mMainSlot; }

    ChannelSlot* mMainSlot = nullptr;
};
