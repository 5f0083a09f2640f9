#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class ChannelSlot;
class GameObject;
class Sound;

namespace FMOD
{
class System;
}

// The game's one way to FMOD: the system, the pool of channel slots every playing sound takes one
// of, the names of the sounds imported and the three group volumes with their mutes (full volume
// and unmuted at every start, never saved). Main thread, but for FMOD's per-frame update, which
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
    // Once per game frame: every space's sound emitters, FMOD's update posted to the pool, ended
    // slots taken back. Nothing without a system.
    void Update();
    // The engine's shutdown step: releases the system.
    void Shutdown() { ReleaseSystem(); }
    // Releases the system and forgets it. Update tasks still queued then find no system.
    void ReleaseSystem();
    // Appends the path to the sound names unless an equal one is there.
    void RegisterSoundName(const std::string& path);

    // Starts the sound on the last free slot and hands the slot out; null without a system, for
    // a null record or one without a sound, with every slot taken, or when the start fails.
    ChannelSlot* PlaySound(const Sound* sound);
    // Stops the slot's voice and gives the slot back (once: a slot not handed out stays where it
    // is). Nothing without a system or for null.
    void ReleaseChannelSlot(ChannelSlot* slot);
    // Hands the last free slot out without playing on it; null without a system or a free slot.
    ChannelSlot* AcquireChannelSlot();
    // Gives back every handed-out slot whose voice has ended (or never started), in one pass.
    void ReclaimEndedSlots();

    // Replaces any pool by mMaxChannels free slots, in index order. Only with a system.
    void CreateChannelPool();
    // Frees the slots and empties both lists. Only with a system.
    void DestroyChannelPool();

    // The system the sound importer creates sounds on; null when FMOD was not started.
    FMOD::System* GetSystem() const { return mSystem; }
    // The listener objects of the scene's first space while Update runs the emitters, else null.
    const std::vector<GameObject*>* GetFrameListeners() const { return mFrameListeners; }
    // Path to sound record, kept by the sound importer.
    std::map<std::string, Sound*>& GetSounds() { return mSounds; }

    // Sounds the importer has created and not released (it counts on its start-up jobs too).
    std::atomic<int32_t> mSoundCount{0};
    bool mMuteSfx = false;
    bool mMuteMusic = false;
    bool mMuteMaster = false; // silences both groups
    float mSfxVolume = 1.0f;  // kept in [0, 1] by the menus and the editor
    float mMusicVolume = 1.0f;
    float mMasterVolume = 1.0f; // applied to both groups
    FMOD::System* mSystem = nullptr;
    std::vector<std::string> mSoundNames;
    // Every slot of the pool is in exactly one of the two lists.
    std::list<ChannelSlot*> mFreeSlots;
    std::list<ChannelSlot*> mUsedSlots;
    std::unique_ptr<ChannelSlot[]> mSlots;
    std::map<std::string, Sound*> mSounds; // not owned: the sound resources hold the records
    uint32_t mMaxChannels = kMaxChannels;
    uint32_t mSlotCount = 0;

private:
    AudioManager();
    // Moves the tail of the free list to the used list.
    ChannelSlot* TakeFreeSlot();
    // The other way; the slot's generation moves on, so whoever held it sees it is gone.
    void ReturnToFree(std::list<ChannelSlot*>::iterator used);

    // What the posted update tasks read when they run. Shared with them, so a task that runs after
    // the manager is gone still finds valid memory (and no system).
    std::shared_ptr<std::atomic<FMOD::System*>> mUpdateTarget;
    const std::vector<GameObject*>* mFrameListeners = nullptr;
};
