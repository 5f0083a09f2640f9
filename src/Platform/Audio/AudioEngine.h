#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <utility>
#include <mutex>

#include "Platform/Audio/AudioHandle.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/FmodTypes.h"

// One audio system: its mixer, the SDL device that pulls from it and the life cycle around them.
// Without a device (no sound card, no audio driver) update() advances the mixer by the time that
// has passed, so voices start, end and report the same as with one.
class AudioEngine
{
public:
    static constexpr int kMaxVoices = 4095;
    static constexpr int kDeviceFrames = 1024; // ~21 ms per callback

    ~AudioEngine();

    FMOD_RESULT Init(int voices);
    bool Initialized();
    bool HasDevice();
    FMOD_RESULT Update();
    // Refuses further updates, waits for those in flight, then closes the device.
    void Shutdown();
    // Test seam: from the first call on, the device and the clock stop driving the mixer and
    // each call advances it by exactly frames, writing what it produced.
    FMOD_RESULT MixForTest(float* out, int frames);

    AudioMixer& Mixer() { return mMixer; }

    // Runs action on the voice behind a Channel handle, or fails as the handle deserves.
    template <class Action>
    static FMOD_RESULT WithChannel(const void* channel, Action&& action)
    {
        AudioHandle::Parts parts;
        std::shared_ptr<AudioEngine> engine = AudioHandle::FindSystem(channel, AudioHandle::kChannel, parts);
        if (!engine)
            return FMOD_ERR_INVALID_HANDLE;
        return engine->mMixer.WithVoice(parts.index, parts.serial, std::forward<Action>(action));
    }

private:
    static void DeviceCallback(void* mixer, uint8_t* stream, int bytes);
    void CloseDevice();

    AudioMixer mMixer;
    std::mutex mLifeLock;
    std::condition_variable mIdle;
    int mUpdatesInFlight = 0;
    bool mInitialized = false;
    bool mClosing = false;
    bool mAudioSubsystem = false;
    uint32_t mDevice = 0;
    bool mManualClock = false;
    std::chrono::steady_clock::time_point mClockStart;
    uint64_t mFramesAdvanced = 0;
};
