/*
 * Turns the calls on a System handle into calls on the AudioEngine registered for it. Each call
 * looks the engine up again and holds it by shared_ptr until it returns, so a release on another
 * thread cannot destroy it midway. Sounds and voices live in the engine's mixer; what callers get
 * are handles built from the system, an index and a serial. Creating and playing sounds also need
 * an initialised engine, which ReadyEngineOf checks.
 */
#include "Platform/Audio/System.h"

#include <memory>

#include "Platform/Audio/AudioEngine.h"
#include "Platform/Audio/AudioHandle.h"
#include "Platform/Audio/SoundDecoder.h"

namespace
{
// Also fills parts, whose system field goes into the sound and channel handles made below.
std::shared_ptr<AudioEngine> EngineOf(const FMOD::System* system, AudioHandle::Parts& parts)
{
    return AudioHandle::FindSystem(system, AudioHandle::kSystem, parts);
}

// The engine of an initialised system, or the error that says why there is none.
FMOD_RESULT ReadyEngineOf(const FMOD::System* system, AudioHandle::Parts& parts, std::shared_ptr<AudioEngine>& engine)
{
    engine = EngineOf(system, parts);
    if (!engine)
        return FMOD_ERR_INVALID_HANDLE;
    return engine->Initialized() ? FMOD_OK : FMOD_ERR_UNINITIALIZED;
}
} // namespace

FMOD_RESULT FMOD_System_Create(FMOD::System** system)
{
    if (!system)
        return FMOD_ERR_INVALID_PARAM;
    *system = nullptr;
    // The registry takes the new engine and returns its handle; when that is null, no system is
    // created and *system stays null.
    const void* handle = AudioHandle::RegisterSystem(std::make_shared<AudioEngine>());
    if (!handle)
        return FMOD_ERR_CHANNEL_ALLOC;
    *system = static_cast<FMOD::System*>(const_cast<void*>(handle));
    return FMOD_OK;
}

namespace FMOD
{
FMOD_RESULT System::init(int maxchannels, FMOD_INITFLAGS, void*)
{
    AudioHandle::Parts parts;
    std::shared_ptr<AudioEngine> engine = EngineOf(this, parts);
    return engine ? engine->Init(maxchannels) : FMOD_ERR_INVALID_HANDLE;
}

FMOD_RESULT System::update()
{
    AudioHandle::Parts parts;
    std::shared_ptr<AudioEngine> engine = EngineOf(this, parts);
    return engine ? engine->Update() : FMOD_ERR_INVALID_HANDLE;
}

FMOD_RESULT System::createSound(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                Sound** sound)
{
    // The order matters: once sound is known to be non-null, *sound is cleared, so every later
    // failure leaves it null.
    if (!sound)
        return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!name_or_data || exinfo)
        return FMOD_ERR_INVALID_PARAM;
    AudioHandle::Parts parts;
    std::shared_ptr<AudioEngine> engine;
    if (const FMOD_RESULT ready = ReadyEngineOf(this, parts, engine); ready != FMOD_OK)
        return ready;

    // Decoded before the mixer's lock is taken: the device never waits on a file.
    auto decoded = std::make_shared<DecodedSound>();
    const FMOD_RESULT result = SoundDecoder::DecodeFile(name_or_data, *decoded);
    if (result != FMOD_OK)
        return result;
    // The handle carries this system's number, which playSound compares with its own. AddSound
    // fills in the two zeros, index and serial.
    AudioHandle::Parts soundParts{AudioHandle::kSound, parts.system, 0, 0};
    engine->Mixer().AddSound(std::move(decoded), mode, soundParts.index, soundParts.serial);
    // A handle has room for indices up to kMaxIndex only. A sound beyond that could not be
    // addressed, so it is taken out of the mixer again.
    if (soundParts.index > AudioHandle::kMaxIndex)
    {
        engine->Mixer().RemoveSound(soundParts.index, soundParts.serial);
        return FMOD_ERR_INVALID_PARAM;
    }
    *sound = static_cast<Sound*>(const_cast<void*>(AudioHandle::Encode(soundParts)));
    return FMOD_OK;
}

FMOD_RESULT System::playSound(Sound* sound, ChannelGroup*, bool paused, Channel** channel)
{
    // Cleared before the checks, so a caller who ignores the result holds null and not an old
    // channel.
    if (channel)
        *channel = nullptr;
    AudioHandle::Parts parts;
    std::shared_ptr<AudioEngine> engine;
    if (const FMOD_RESULT ready = ReadyEngineOf(this, parts, engine); ready != FMOD_OK)
        return ready;
    AudioHandle::Parts soundParts;
    // A sound of another system is not ours to play.
    if (!AudioHandle::Decode(sound, AudioHandle::kSound, soundParts) || soundParts.system != parts.system)
        return FMOD_ERR_INVALID_HANDLE;
    AudioHandle::Parts voice{AudioHandle::kChannel, parts.system, 0, 0};
    const FMOD_RESULT result =
        engine->Mixer().Play(soundParts.index, soundParts.serial, paused, voice.index, voice.serial);
    // Without a channel pointer the voice still plays, but the caller has no handle to control it.
    if (result == FMOD_OK && channel)
        *channel = static_cast<Channel*>(const_cast<void*>(AudioHandle::Encode(voice)));
    return result;
}

FMOD_RESULT System::release()
{
    // Unregistering comes before the shutdown, so new calls no longer find the engine while it
    // closes. Calls already running keep it alive through their own shared_ptr.
    std::shared_ptr<AudioEngine> engine = AudioHandle::UnregisterSystem(this);
    if (!engine)
        return FMOD_ERR_INVALID_HANDLE;
    engine->Shutdown();
    return FMOD_OK;
}

FMOD_RESULT System::mixOutputForTest(float* interleavedStereo, int frames)
{
    AudioHandle::Parts parts;
    std::shared_ptr<AudioEngine> engine = EngineOf(this, parts);
    return engine ? engine->MixForTest(interleavedStereo, frames) : FMOD_ERR_INVALID_HANDLE;
}
} // namespace FMOD
