/*
 * Turns sound files into FMOD sounds held in Resource<Sound> records and lists each record by path
 * in the audio manager. Import and Reload both go through CreateSound, which fills a record only
 * once FMOD has made the sound. In the fast start Import lists and returns the record first, and a
 * posted job fills it later. A replaced record moves to mReplaced, while Unload destroys the one
 * the resource holds now.
 */
#include "Engine/SoundImporter.h"

#include "Audio/AudioManager.h"
#include "Audio/Sound.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Platform/Audio/Fmod.h"

namespace
{
Resource<Sound>* MakeSoundResource(const std::string& path)
{
    auto* resource = new Resource<Sound>(path);
    resource->Set(new Sound());
    return resource;
}
} // namespace

bool SoundImporter::CreateSound(FMOD::System* system, Sound& record, const std::string& path)
{
    FMOD::Sound* sound = nullptr;
    // The null test comes first, so a missing system fails here without a call through it. The
    // record is written only after this check, so a failed creation leaves it as it was.
    if (!system || system->createSound(path.c_str(), FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &sound) != FMOD_OK || !sound)
        return false;
    record.mSound = sound;
    record.mPath = path;
    ++AudioManager::Instance()->mSoundCount;
    return true;
}

IResource* SoundImporter::Import(const std::string& path)
{
    AudioManager* audio = AudioManager::Instance();
    audio->RegisterSoundName(path);
    FMOD::System* system = audio->GetSystem();
    if (!system)
        return nullptr;
    Resource<Sound>* resource = MakeSoundResource(path);
    if (ResourceManager::Instance()->IsFastStart())
    {
        // The job fills only this record, which stays alive (a reload keeps the replaced one), so
        // the main thread may go on loading meanwhile. A sound that fails leaves the record empty.
        Sound* record = resource->Get();
        audio->GetSounds()[path] = record;
        // Everything is captured by value because Import returns before the job runs; a reference
        // to path could dangle by then.
        MultithreadedLoader::Instance()->PostStartupJob([system, record, path] { CreateSound(system, *record, path); });
        return resource;
    }
    if (!CreateSound(system, *resource->Get(), path))
    {
        delete resource;
        return nullptr;
    }
    audio->GetSounds()[path] = resource->Get();
    return resource;
}

IResource* SoundImporter::Reload(const std::string& path)
{
    AudioManager* audio = AudioManager::Instance();
    audio->RegisterSoundName(path);
    Resource<Sound>* resource = FindResource<Sound>(path);
    if (!resource)
        return nullptr;
    // mReplaced takes ownership before Set overwrites the pointer, so the old record lives on
    // until the importer is destroyed.
    if (resource->Get())
        mReplaced.emplace_back(resource->Get());
    resource->Set(new Sound());
    if (!audio->GetSystem())
        return nullptr;
    if (!CreateSound(audio->GetSystem(), *resource->Get(), path))
    {
        delete resource->Get();
        resource->Set(nullptr);
        // The list still names the old record under this path, so the entry goes too.
        audio->GetSounds().erase(path);
        return nullptr;
    }
    audio->GetSounds()[path] = resource->Get();
    return resource;
}

IResource* SoundImporter::GetDefault()
{
    IResource* resource = Import(mDefaultPath);
    if (resource)
        ResourceManager::Instance()->KeepUnregistered(resource);
    return resource;
}

void SoundImporter::Unload(const std::string& path)
{
    Resource<Sound>* resource = FindResource<Sound>(path);
    if (!AudioManager::Instance()->GetSystem() || !resource || !resource->Get() || !resource->Get()->mSound)
        return;
    resource->Get()->mSound->release();
    AudioManager* audio = AudioManager::Instance();
    --audio->mSoundCount;
    auto listed = audio->GetSounds().find(path);
    // GetDefault imports its path anew each time, and each import overwrites the list entry. The
    // entry may thus belong to a newer record, which must stay listed when this one goes.
    if (listed != audio->GetSounds().end() && listed->second == resource->Get())
        audio->GetSounds().erase(listed);
    delete resource->Get();
    resource->Set(nullptr);
}
