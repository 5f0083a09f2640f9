/*
 * Turns the Sound pointer back into an index and serial and has the owning engine's mixer remove
 * that sound.
 */
#include "Platform/Audio/Sound.h"

#include "Platform/Audio/AudioEngine.h"
#include "Platform/Audio/AudioHandle.h"

namespace FMOD
{
FMOD_RESULT Sound::release()
{
    AudioHandle::Parts parts;
    std::shared_ptr<AudioEngine> engine = AudioHandle::FindSystem(this, AudioHandle::kSound, parts);
    return engine ? engine->Mixer().RemoveSound(parts.index, parts.serial) : FMOD_ERR_INVALID_HANDLE;
}
} // namespace FMOD
