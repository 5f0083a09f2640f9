#pragma once
#include <string>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

namespace FMOD
{
class System;
}

// The game's audio: the FMOD system, its channel slots, the sound names. (Stand-in: the names
// the engine calls.)
class AudioManager : public IBase, public Singleton<AudioManager>
{
    VORLUNE_TYPE(AudioManager, "IBase")
    friend Singleton<AudioManager>;

public:
    ~AudioManager() override;

    // Creates and starts the FMOD system with 100 channels; false (system released) on failure.
    bool Initialize();
    void Update();
    // Releases the FMOD system and forgets it.
    void Shutdown();
    void RegisterSoundName(const std::string& path);

    FMOD::System* mSystem = nullptr;
    std::vector<std::string> mSoundNames;

private:
    AudioManager() = default;
};
