#pragma once
#include <cstdint>

namespace FMOD
{
class Channel;
}

// One slot of the audio manager's channel pool: the voice last started on it and the settings
// last sent to that voice. The calls on the voice are skipped on a slot without one.
class ChannelSlot
{
public:
    // Keeps the flag (also without a voice) and passes it to the voice.
    void SetPaused(bool paused);
    // Clamped to [0, 1]; a value that is not finite is sent as 0.
    void SetVolume(float volume);
    // False without a voice, and once the voice has ended or a call on it fails.
    bool IsPlaying() const;
    // Plays the voice's current pass to its end, although its sound was made looping.
    void DisableLooping();

    // Whether a holder that got this slot in generation still holds it: the pool moves the
    // generation on each time the slot comes back, so the holder's copy turns stale then.
    bool IsHeldAs(uint32_t generation) const { return mGeneration == generation; }

    FMOD::Channel* mChannel = nullptr; // left as it was when the slot goes back to the pool
    float mVolume = 1.0f;
    bool mLoop = false;
    bool mPaused = true;
    uint32_t mGeneration = 0;
};
