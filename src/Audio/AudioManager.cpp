/*
 * Owns the sound system and deals out a fixed set of channel slots to whoever wants to play. A
 * slot moves from the free list to the used list when it is handed out, and back when it is
 * released or its voice ends. Each return raises the slot's generation. Initialize has to succeed
 * first, since without a system the playing calls return null and Update does nothing.
 */
#include "Audio/AudioManager.h"

#include <algorithm>

#include "Audio/ChannelSlot.h"
#include "Audio/Sound.h"
#include "Audio/SoundEmiter.h"
#include "Engine/ThreadPool.h"
#include "Platform/Audio/Fmod.h"
#include "Space/Scene.h"
#include "Space/Space.h"

AudioManager::AudioManager() : mUpdateTarget(std::make_shared<std::atomic<FMOD::System*>>(nullptr)) {}

AudioManager::~AudioManager()
{
    ReleaseSystem();
}

bool AudioManager::Initialize()
{
    if (FMOD_System_Create(&mSystem) != FMOD_OK)
    {
        mSystem = nullptr;
        return false;
    }
    if (mSystem->init(static_cast<int>(mMaxChannels), FMOD_INIT_NORMAL, nullptr) != FMOD_OK)
    {
        mSystem->release();
        mSystem = nullptr;
        return false;
    }
    // Published only after init succeeded, so an update task cannot meet a half-started system.
    mUpdateTarget->store(mSystem, std::memory_order_release);
    CreateChannelPool();
    return true;
}

void AudioManager::ReleaseSystem()
{
    if (!mSystem)
        return;
    // Tasks that run from here on see no system; one already inside update() is waited for by
    // release().
    mUpdateTarget->store(nullptr, std::memory_order_release);
    mSystem->release();
    mSystem = nullptr;
}

void AudioManager::CreateChannelPool()
{
    if (!mSystem)
        return;
    DestroyChannelPool();
    mSlotCount = mMaxChannels;
    mSlots = std::make_unique<ChannelSlot[]>(mSlotCount);
    for (uint32_t i = 0; i < mSlotCount; ++i)
        mFreeSlots.push_back(&mSlots[i]);
}

void AudioManager::DestroyChannelPool()
{
    if (!mSystem || !mSlots)
        return;
    mFreeSlots.clear();
    mUsedSlots.clear();
    mSlots.reset();
    mSlotCount = 0;
}

void AudioManager::Update()
{
    if (!mSystem)
        return;
    Scene* scene = Scene::Instance();
    const std::vector<GameObject*> listeners =
        scene->GetFirstSpace() ? scene->GetFirstSpace()->GetObjectsWithAudioListener() : std::vector<GameObject*>{};
    // Points at a local vector, so it is valid only during the loop below and is reset right after
    // it.
    mFrameListeners = &listeners;
    for (Space* space : scene->GetSpaces())
    {
        // Copied: an emitter's update may play through an object that adds components.
        const std::vector<IComp*> emitters = space->GetComponents("SoundEmiter");
        for (IComp* component : emitters)
            if (auto* emitter = dynamic_cast<SoundEmiter*>(component))
                emitter->Update();
    }
    mFrameListeners = nullptr;

    // The task captures the shared pointer and not the manager, which it may outlive.
    ThreadPool::Instance()->PostTask([target = mUpdateTarget] {
        if (FMOD::System* system = target->load(std::memory_order_acquire))
            system->update();
    });

    ReclaimEndedSlots();
}

void AudioManager::ReclaimEndedSlots()
{
    for (auto it = mUsedSlots.begin(); it != mUsedSlots.end();)
    {
        // Taken before the slot is returned, because that erases the list node that it stands for.
        auto next = std::next(it);
        // A failed call (a voice FMOD no longer knows) counts as ended.
        if (!(*it)->IsPlaying())
            ReturnToFree(it);
        it = next;
    }
}

ChannelSlot* AudioManager::TakeFreeSlot()
{
    // Callers check first that a slot is free: back() on an empty list is undefined.
    ChannelSlot* slot = mFreeSlots.back();
    mFreeSlots.pop_back();
    mUsedSlots.push_back(slot);
    return slot;
}

void AudioManager::ReturnToFree(std::list<ChannelSlot*>::iterator used)
{
    ChannelSlot* slot = *used;
    mUsedSlots.erase(used);
    ++slot->mGeneration;
    mFreeSlots.push_back(slot);
}

ChannelSlot* AudioManager::PlaySound(const Sound* sound)
{
    if (!mSystem || !sound || !sound->mSound || mFreeSlots.empty())
        return nullptr;
    ChannelSlot* slot = TakeFreeSlot();
    if (mSystem->playSound(sound->mSound, nullptr, false, &slot->mChannel) != FMOD_OK)
    {
        // Nothing plays on it: the slot goes back rather than waiting for the reclaim.
        ReturnToFree(std::prev(mUsedSlots.end()));
        return nullptr;
    }
    return slot;
}

void AudioManager::ReleaseChannelSlot(ChannelSlot* slot)
{
    if (!mSystem || !slot)
        return;
    if (slot->mChannel)
        slot->mChannel->stop();
    // A slot that is already free is not found here, so a second release cannot put it into the
    // free list twice.
    auto used = std::find(mUsedSlots.begin(), mUsedSlots.end(), slot);
    if (used != mUsedSlots.end())
        ReturnToFree(used);
}

ChannelSlot* AudioManager::AcquireChannelSlot()
{
    if (!mSystem || mFreeSlots.empty())
        return nullptr;
    return TakeFreeSlot();
}

void AudioManager::RegisterSoundName(const std::string& path)
{
    if (std::find(mSoundNames.begin(), mSoundNames.end(), path) == mSoundNames.end())
        mSoundNames.push_back(path);
}
