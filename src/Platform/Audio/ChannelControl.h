#pragma once
#include "Platform/Audio/FmodTypes.h"

namespace FMOD
{
// What every playing voice answers to. Channel pointers are handles: once the voice has ended or
// was stopped, every call fails with FMOD_ERR_INVALID_HANDLE and never reaches a later voice that
// took its place.
class ChannelControl
{
public:
    ChannelControl() = delete;
    ~ChannelControl() = delete;

    // True while the voice exists, paused or not; false (with an error) once it ended or stopped.
    FMOD_RESULT isPlaying(bool* isplaying);
    // Linear gain, 1 unchanged; any finite value.
    FMOD_RESULT setVolume(float volume);
    // A paused voice holds its position.
    FMOD_RESULT setPaused(bool paused);
    // Speaker levels front left, front right, centre, LFE, surround left/right, back left/right.
    // The output is stereo: front left and right go to their sides, the centre is folded into
    // both (scaled down together when their sum would pass full scale); the rest is not heard.
    FMOD_RESULT setMixLevelsOutput(float frontleft, float frontright, float center, float lfe, float surroundleft,
                                   float surroundright, float backleft, float backright);
    // Ends the voice; its handle is invalid from here on.
    FMOD_RESULT stop();
};
} // namespace FMOD
