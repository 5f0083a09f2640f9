#include "Audio/ChannelSlot.h"

#include "Platform/Audio/Fmod.h"

void ChannelSlot::SetPaused(bool paused)
{
    mPaused = paused;
    if (mChannel)
        mChannel->setPaused(paused);
}
