#pragma once
#include "Platform/Audio/ChannelControl.h"

namespace FMOD
{
// One voice started by System::playSound.
class Channel : public ChannelControl
{
public:
    Channel() = delete;
    ~Channel() = delete;

    // Absolute playback rate in samples of the file per second: the file's own rate plays it at
    // normal speed, 36000 on a 48 kHz sound at 3/4 speed (and pitch). 0 holds it; negative fails.
    FMOD_RESULT setFrequency(float frequency);
    // Passes after the current one: -1 forever, 0 ends the voice at the end of this pass.
    FMOD_RESULT setLoopCount(int loopcount);
};
} // namespace FMOD
