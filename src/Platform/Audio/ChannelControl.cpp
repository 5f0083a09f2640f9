/*
 * Checks the arguments of each call, then changes or ends the voice behind the handle in a small
 * action passed to AudioEngine::WithChannel. The caller gets the result of that lookup, so a
 * handle with no voice behind it shows up as an error code.
 */
#include "Platform/Audio/ChannelControl.h"

#include <cmath>

#include "Platform/Audio/AudioEngine.h"

namespace FMOD
{
FMOD_RESULT ChannelControl::isPlaying(bool* isplaying)
{
    if (!isplaying)
        return FMOD_ERR_INVALID_PARAM;
    *isplaying = false;
    // The action runs only if the handle still has its voice, so the false stored above stands in
    // every other case.
    return AudioEngine::WithChannel(this, [&](AudioMixer::Voice&) {
        *isplaying = true;
        return FMOD_OK;
    });
}

FMOD_RESULT ChannelControl::setVolume(float volume)
{
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_PARAM;
    return AudioEngine::WithChannel(this, [&](AudioMixer::Voice& voice) {
        voice.volume = volume;
        return FMOD_OK;
    });
}

FMOD_RESULT ChannelControl::setPaused(bool paused)
{
    return AudioEngine::WithChannel(this, [&](AudioMixer::Voice& voice) {
        voice.paused = paused;
        return FMOD_OK;
    });
}

FMOD_RESULT ChannelControl::setMixLevelsOutput(float frontleft, float frontright, float center, float lfe,
                                               float surroundleft, float surroundright, float backleft,
                                               float backright)
{
    // All eight levels must be finite, even the five that are then dropped; one bad value leaves
    // the voice's levels unchanged.
    for (float level : {frontleft, frontright, center, lfe, surroundleft, surroundright, backleft, backright})
        if (!std::isfinite(level))
            return FMOD_ERR_INVALID_PARAM;
    return AudioEngine::WithChannel(this, [&](AudioMixer::Voice& voice) {
        voice.frontLeft = frontleft;
        voice.frontRight = frontright;
        voice.centre = center;
        return FMOD_OK;
    });
}

FMOD_RESULT ChannelControl::stop()
{
    return AudioEngine::WithChannel(this, [](AudioMixer::Voice& voice) {
        AudioMixer::EndVoice(voice);
        return FMOD_OK;
    });
}
} // namespace FMOD
