#include "Audio/AudioManager.h"

#include <algorithm>

#include "Audio/ChannelSlot.h"
#include "Engine/ThreadPool.h"
#include "Platform/Audio/Fmod.h"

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
    // Every SoundEmiter of every space, in the scene's order, comes with the sound emitters.

    ThreadPool::Instance()->PostTask([target = mUpdateTarget] {
        if (FMOD::System* system = target->load(std::memory_order_acquire))
            system->update();
    });

    for (auto it = mUsedSlots.begin(); it != mUsedSlots.end();)
    {
        bool playing = false;
        ChannelSlot* slot = *it;
        // A failed call (a voice FMOD no longer knows) counts as ended.
        if (slot->mChannel && slot->mChannel->isPlaying(&playing) != FMOD_OK)
            playing = false;
        if (playing)
        {
            ++it;
            continue;
        }
        mFreeSlots.push_back(slot);
        it = mUsedSlots.erase(it);
    }
}

void AudioManager::RegisterSoundName(const std::string& path)
{
    if (std::find(mSoundNames.begin(), mSoundNames.end(), path) == mSoundNames.end())
        mSoundNames.push_back(path);
}
