#pragma once

namespace FMOD
{
class Channel;
}

// One slot of the audio manager's channel pool: the voice last started on it and the settings
// last sent to that voice.
class ChannelSlot
{
public:
    // Keeps the flag and passes it to the voice when the slot has one.
    void SetPaused(bool paused);

    FMOD::Channel* mChannel = nullptr; // left as it was when the slot goes back to the pool
    float mVolume = 1.0f;
    bool mLoop = false;
    bool mPaused = true;
};
