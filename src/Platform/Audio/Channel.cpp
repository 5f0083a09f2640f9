/*
 * Both setters check their argument first, then write it to the voice through
 * AudioEngine::WithChannel, whose result goes back to the caller.
 */
#include "Platform/Audio/Channel.h"

#include <cmath>

#include "Platform/Audio/AudioEngine.h"

namespace FMOD
{
FMOD_RESULT Channel::setFrequency(float frequency)
{
    // NaN compares false with everything, so the < 0 test alone would let it through.
    if (!std::isfinite(frequency) || frequency < 0.0f)
        return FMOD_ERR_INVALID_PARAM;
    return AudioEngine::WithChannel(this, [&](AudioMixer::Voice& voice) {
        voice.frequency = frequency;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::setLoopCount(int loopcount)
{
    if (loopcount < -1)
        return FMOD_ERR_INVALID_PARAM;
    return AudioEngine::WithChannel(this, [&](AudioMixer::Voice& voice) {
        voice.loopCount = loopcount;
        return FMOD_OK;
    });
}
} // namespace FMOD
