#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Audio/FmodTypes.h"

struct DecodedSound;

// The software mixer of one audio system: its sounds, its voices and the mix itself, all behind
// one lock. Mix is what the device callback runs, so nothing under the lock reads files or frees
// sample data: decoding happens before AddSound and released data is dropped after unlocking.
class AudioMixer
{
public:
    struct Voice
    {
        uint64_t serial = 0; // 0: free
        std::shared_ptr<const DecodedSound> sound;
        uint32_t soundIndex = 0;
        uint64_t soundSerial = 0;
        double position = 0;  // in frames of the decoded sound
        float frequency = 0;  // playback rate in Hz of the file's own samples
        float volume = 1;
        float frontLeft = 1;  // speaker levels; the other five are not mixed
        float frontRight = 1;
        float centre = 0;
        int loopCount = 0;    // passes after the current one; -1 forever
        bool paused = false;
    };

    // Drops every voice and sound and makes room for voices voices.
    void Reset(int voices);

    // The sound gets a slot of the sound table; its index and serial make its handle.
    void AddSound(std::shared_ptr<const DecodedSound> sound, FMOD_MODE mode, uint32_t& index, uint64_t& serial);
    // Removes the sound and stops every voice that plays it.
    FMOD_RESULT RemoveSound(uint32_t index, uint64_t serial);
    FMOD_RESULT Play(uint32_t soundIndex, uint64_t soundSerial, bool paused, uint32_t& voice, uint64_t& serial);

    // Runs action on the voice under the lock when it still plays what the handle started.
    template <class Action>
    FMOD_RESULT WithVoice(uint32_t index, uint64_t serial, Action&& action)
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (index >= mVoices.size() || mVoices[index].serial != serial || serial == 0)
            return FMOD_ERR_INVALID_HANDLE;
        return action(mVoices[index]);
    }
    // Ends a voice; its slot is free for the next Play.
    static void EndVoice(Voice& voice);

    // Advances every playing voice by frames and writes their sum, clamped to [-1, 1], as
    // interleaved stereo into out (out may be null: the voices advance all the same).
    void Mix(float* out, int frames);

private:
    struct SoundEntry
    {
        uint64_t serial = 0; // 0: free
        std::shared_ptr<const DecodedSound> sound;
        FMOD_MODE mode = FMOD_DEFAULT;
    };

    void MixVoice(Voice& voice, float* out, int frames);

    std::mutex mLock;
    std::vector<Voice> mVoices;
    std::vector<SoundEntry> mSounds;
    std::vector<uint32_t> mFreeSounds;
};
