#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class ChannelSlot;

namespace FMOD
{
class System;
}

// The game's one way to FMOD: the system, the pool of channel slots every playing sound takes one
// of, and the names of the sounds imported. Main thread, but for FMOD's per-frame update, which
// runs on the thread pool.
class AudioManager : public IBase, public Singleton<AudioManager>
{
    VORLUNE_TYPE(AudioManager, "IBase")
    friend Singleton<AudioManager>;

public:
    static constexpr uint32_t kMaxChannels = 100;

    // Releases the system when it is still there.
    ~AudioManager() override;

    // Creates and starts the FMOD system with mMaxChannels channels and builds the slot pool.
    // False on any FMOD failure; no system is left then.
    bool Initialize();
    // Once per game frame: the emitters, FMOD's update posted to the pool, ended slots taken back.
    // Nothing without a system.
    void Update();
    // The engine's shutdown step: releases the system.
    void Shutdown() { ReleaseSystem(); }
    // Releases the system and forgets it. Update tasks still queued then find no system.
    void ReleaseSystem();
    // Appends the path to the sound names unless an equal one is there.
    void RegisterSoundName(const std::string& path);

    // Replaces any pool by mMaxChannels free slots, in index order. Only with a system.
    void CreateChannelPool();
    // Frees the slots and empties both lists. Only with a system.
    void DestroyChannelPool();

    // The system the sound importer creates sounds on; null when FMOD was not started.
    FMOD::System* GetSystem() const { return mSystem; }

    FMOD::System* mSystem = nullptr;
    std::vector<std::string> mSoundNames;
    // Every slot of the pool is in exactly one of the two lists.
    std::list<ChannelSlot*> mFreeSlots;
    std::list<ChannelSlot*> mUsedSlots;
    std::unique_ptr<ChannelSlot[]> mSlots;
    uint32_t mMaxChannels = kMaxChannels;
    uint32_t mSlotCount = 0;

private:
    AudioManager();

    // What the posted update tasks read when they run. Shared with them, so a task that runs after
    // the manager is gone still finds valid memory (and no system).
    std::shared_ptr<std::atomic<FMOD::System*>> mUpdateTarget;
};
