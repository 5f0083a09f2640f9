#include "Audio/AudioManager.h"

#include <algorithm>

// Stand-ins: the audio manager on our FMOD layer replaces these.
AudioManager::~AudioManager() = default;

bool AudioManager::Initialize()
{
    return true;
}

void AudioManager::Update() {}

void AudioManager::Shutdown()
{
    mSystem = nullptr;
}

void AudioManager::RegisterSoundName(const std::string& path)
{
    if (std::find(mSoundNames.begin(), mSoundNames.end(), path) == mSoundNames.end())
        mSoundNames.push_back(path);
}
