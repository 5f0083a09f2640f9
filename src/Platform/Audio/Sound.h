#pragma once
#include "Platform/Audio/FmodTypes.h"

namespace FMOD
{
// A decoded sound of one system, made by System::createSound. A handle: after release() (or the
// system's release) every call on it fails with FMOD_ERR_INVALID_HANDLE.
class Sound
{
public:
    Sound() = delete;
    ~Sound() = delete;

    // Stops every voice playing the sound and frees its samples.
    FMOD_RESULT release();
};
} // namespace FMOD
