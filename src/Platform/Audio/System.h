#pragma once
#include "Platform/Audio/FmodTypes.h"

namespace FMOD
{
// The audio system: a 48 kHz stereo float software mixer fed to the default SDL audio device.
// A System* is a handle (see AudioHandle): after release() every call on it fails with
// FMOD_ERR_INVALID_HANDLE instead of touching freed memory. Calls may come from any thread.
class System
{
public:
    System() = delete;
    ~System() = delete;

    // maxchannels voices (1 to 4095). Succeeds without a sound card: then update() drives the
    // mixer by the clock. flags and extradriverdata are accepted and ignored.
    FMOD_RESULT init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata);
    // Per-frame processing; safe on a worker thread while other threads use channels.
    FMOD_RESULT update();
    // Decodes the whole file (wav or mp3, told apart by content) into memory. The path is spelled
    // as the game writes it, backslashes allowed. FMOD_LOOP_NORMAL in mode makes its voices loop
    // forever until Channel::setLoopCount says otherwise. exinfo must be null. On failure *sound
    // is null and the result is FMOD_ERR_FILE_NOTFOUND or FMOD_ERR_FORMAT.
    FMOD_RESULT createSound(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                            Sound** sound);
    // Starts the sound on a free voice from its start at its own rate, volume 1, levels (1, 1).
    // channelgroup: null (the master group). channel may be null. FMOD_ERR_CHANNEL_ALLOC when
    // every voice is busy.
    FMOD_RESULT playSound(Sound* sound, ChannelGroup* channelgroup, bool paused, Channel** channel);
    // Refuses further calls, waits for updates in flight, closes the device and frees every
    // sound and voice of the system: its Sound and Channel handles all turn invalid.
    FMOD_RESULT release();

    // Test seam: advances the mixer by exactly frames and writes what it produced, interleaved
    // stereo (2 * frames floats). From the first call on the device and the clock no longer
    // advance the mixer, so a test sees every sample.
    FMOD_RESULT mixOutputForTest(float* interleavedStereo, int frames);
};
} // namespace FMOD

// Creates a system; init() must follow before sounds are made or played.
FMOD_RESULT FMOD_System_Create(FMOD::System** system);
