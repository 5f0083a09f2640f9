#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Audio/Sound.h"
#include "Engine/IResourceImporter.h"

namespace FMOD
{
class System;
}

// WAV and MP3 files as FMOD sounds, created on the audio manager's system (none without it).
// Every imported path is entered in the audio manager's sound names, also when no sound came of it.
class SoundImporter : public IResourceImporter
{
public:
    using IResourceImporter::IResourceImporter;

    // Creates the sound at once, or during the fast start posts the creation and answers the
    // resource with an empty record. Null without a system or when no sound is created.
    IResource* Import(const std::string& path) override;
    // A new record with a new sound. The old record and its sound stay: what plays keeps playing.
    IResource* Reload(const std::string& path) override;
    // A fresh, unregistered resource for the default path on every call (the manager keeps it).
    IResource* GetDefault() override;
    // Releases the FMOD sound and the record.
    void Unload(const std::string& path) override;

    // createSound (looping, 2D) of the file into the record, which takes the path on success.
    // Touches nothing but the record: safe on any thread.
    static bool CreateSound(FMOD::System* system, Sound& record, const std::string& path);

private:
    // Records replaced by a reload; emitters may still point at them.
    std::vector<std::unique_ptr<Sound>> mReplaced;
};
