/*
 * Runs the mixer from an SDL device callback or, when no device could be opened, from Update by
 * elapsed time; a missing device does not make Init fail. mLifeLock guards the life-cycle state
 * but is not held while Update mixes, so a count of updates in flight lets Shutdown wait for them
 * before it closes the device. Closing is not undone, and a later Init is refused.
 */
#include "Platform/Audio/AudioEngine.h"

#include <SDL.h>
#include <array>

#include "Engine/Console.h"
#include "Platform/Audio/SoundDecoder.h"

AudioEngine::~AudioEngine()
{
    Shutdown();
}

FMOD_RESULT AudioEngine::Init(int voices)
{
    if (voices <= 0 || voices > kMaxVoices)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> lock(mLifeLock);
    if (mClosing)
        return FMOD_ERR_INVALID_HANDLE;
    if (mInitialized)
        return FMOD_ERR_INITIALIZED;
    // Must come before the device is started, because its callback may run as soon as it is
    // unpaused.
    mMixer.Reset(voices);

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Console::Instance()->Print("Audio: no audio driver (%s): mixing without a device\n", SDL_GetError());
    }
    else
    {
        mAudioSubsystem = true;
        SDL_AudioSpec want{};
        want.freq = DecodedSound::kMixRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kDeviceFrames;
        want.callback = &AudioEngine::DeviceCallback;
        want.userdata = &mMixer;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the device takes.
        mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (mDevice == 0)
        {
            Console::Instance()->Print("Audio: no output device (%s): mixing without one\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            mAudioSubsystem = false;
        }
        else
        {
            SDL_PauseAudioDevice(mDevice, 0);
        }
    }
    mClockStart = std::chrono::steady_clock::now();
    mFramesAdvanced = 0;
    mInitialized = true;
    return FMOD_OK;
}

bool AudioEngine::Initialized()
{
    std::lock_guard<std::mutex> lock(mLifeLock);
    return mInitialized && !mClosing;
}

bool AudioEngine::HasDevice()
{
    std::lock_guard<std::mutex> lock(mLifeLock);
    return mDevice != 0;
}

FMOD_RESULT AudioEngine::Update()
{
    uint64_t frames = 0;
    {
        std::lock_guard<std::mutex> lock(mLifeLock);
        if (mClosing)
            return FMOD_ERR_INVALID_HANDLE;
        if (!mInitialized)
            return FMOD_ERR_UNINITIALIZED;
        if (mDevice == 0 && !mManualClock)
        {
            // Updates may overlap on several workers: each claims its own stretch of the clock.
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - mClockStart).count();
            // Measured from the start rather than from the last update, so rounding does not add
            // up. If the target is 5000 and 4200 frames are already claimed, this call takes 800.
            const uint64_t target = uint64_t(seconds * DecodedSound::kMixRate);
            frames = target > mFramesAdvanced ? target - mFramesAdvanced : 0;
            mFramesAdvanced += frames;
        }
        // Counted under the same lock as the mClosing test, so Shutdown either sees this update or
        // has already made it return.
        ++mUpdatesInFlight;
    }
    while (frames > 0)
    {
        // A gap of 2500 frames is mixed as 1024, 1024 and 452.
        const int chunk = int(std::min<uint64_t>(frames, kDeviceFrames));
        mMixer.Mix(nullptr, chunk);
        frames -= uint64_t(chunk);
    }
    {
        std::lock_guard<std::mutex> lock(mLifeLock);
        --mUpdatesInFlight;
    }
    mIdle.notify_all();
    return FMOD_OK;
}

void AudioEngine::Shutdown()
{
    {
        std::unique_lock<std::mutex> lock(mLifeLock);
        // Set before the wait so that no new update can join. A repeated call is harmless, since
        // CloseDevice then finds nothing left to close.
        mClosing = true;
        mIdle.wait(lock, [this] { return mUpdatesInFlight == 0; });
    }
    CloseDevice();
}

void AudioEngine::CloseDevice()
{
    uint32_t device = 0;
    bool subsystem = false;
    {
        std::lock_guard<std::mutex> lock(mLifeLock);
        // Taken out of the members under the lock, so two callers cannot close the same device
        // twice.
        std::swap(device, mDevice);
        std::swap(subsystem, mAudioSubsystem);
    }
    // Returns once the callback has finished; the mixer outlives it.
    if (device != 0)
        SDL_CloseAudioDevice(device);
    if (subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

FMOD_RESULT AudioEngine::MixForTest(float* out, int frames)
{
    if (!out || frames < 0)
        return FMOD_ERR_INVALID_PARAM;
    {
        std::lock_guard<std::mutex> lock(mLifeLock);
        if (mClosing)
            return FMOD_ERR_INVALID_HANDLE;
        if (!mInitialized)
            return FMOD_ERR_UNINITIALIZED;
        if (!mManualClock && mDevice != 0)
            SDL_PauseAudioDevice(mDevice, 1); // returns with the callback not running
        // Not set back, so Update stops following the clock too; even a call with 0 frames makes
        // the switch.
        mManualClock = true;
    }
    mMixer.Mix(out, frames);
    return FMOD_OK;
}

void AudioEngine::DeviceCallback(void* mixer, uint8_t* stream, int bytes)
{
    // Two floats make one frame, so 8192 bytes are 1024 frames.
    static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}
