#include "Audio/ChannelSlot.h"

#include <algorithm>
#include <cmath>

#include "Platform/Audio/Fmod.h"

void ChannelSlot::SetPaused(bool paused)
{
    mPaused = paused;
    if (mChannel)
        mChannel->setPaused(paused);
}

void ChannelSlot::SetVolume(float volume)
{
    if (!mChannel)
        return;
    // The layer refuses a value that is not finite and would keep the old level.
    mVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    mChannel->setVolume(mVolume);
}

bool ChannelSlot::IsPlaying() const
{
    bool playing = false;
    if (!mChannel || mChannel->isPlaying(&playing) != FMOD_OK)
        return false;
    return playing;
}

void ChannelSlot::DisableLooping()
{
    if (!mChannel)
        return;
    mLoop = false;
    mChannel->setLoopCount(0);
}
