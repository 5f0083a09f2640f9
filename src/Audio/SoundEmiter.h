#pragma once
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "Core/IComp.h"

class ChannelSlot;
class GameObject;
class Sound;
class TransformComponent;
template <class T>
class Resource;

// One running echo copy: its own volume factor and the slot it plays on.
struct EchoCopy
{
    float mVolume = 0.0f;
    ChannelSlot* mSlot = nullptr; // never null
    uint32_t mGeneration = 0;     // the slot's generation when it was handed out
};

// The component everything in the game makes sound through: one current sound, played on the
// audio manager's slots as an effect (SFX) or as music, with the group and master volumes and
// mutes, optionally attenuated and panned against the listener, with echo and reverb copies and
// a play queue. A slot the pool took back is never touched again (see ChannelSlot::IsHeldAs).
class SoundEmiter : public IComp
{
    VORLUNE_TYPE(SoundEmiter, "IComp")

public:
    static constexpr const char* kDefaultSound = "./data/Sounds/short_sound.mp3";
    // Seconds from the main sound's start (or a copy's end) to the next reverb copy.
    static constexpr float kReverbDelay = 0.16f;
    // An echo chain ends once its last copy is quieter than this.
    static constexpr double kEchoFloor = 0.08;
    // Echo copies started per Play at most, whatever the reducer.
    static constexpr int kMaxEchoCopies = 8;
    static constexpr float kSlowMotionFrequency = 36000.0f;
    static constexpr float kNormalFrequency = 48000.0f;

    SoundEmiter();
    ~SoundEmiter() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    // The per-frame work; the audio manager calls it.
    void Update() override;
    // Stops and gives back every slot, forgets the sound and empties the queue.
    void Shutdown() override;
    IComp* CloneComponent() const override;
    bool Edit() override;
    void OnDumpResource(DumpResource* event) override;

    // Names the current sound and resolves it among the loaded resources (never loads).
    void SetSound(const std::string& path);
    // Restarts the current sound on a new main slot; nothing when it is not loaded.
    void Play();
    void PlayAndSetQueue(bool queueActive);
    // The slot of the main sound, or null when none plays.
    ChannelSlot* GetMainSlot() const;

    void AddToQueue(const std::string& path);
    // Nothing for the current sound's path.
    void RemoveFromQueue(const std::string& path);
    // Only while the queue is active: stops everything and makes the next entry current.
    void NextInQueue(bool play);
    void PreviousInQueue();
    void AdvanceQueue();

    void UpdateMainChannel();
    void UpdateReverb();
    void UpdateEcho();
    void ReleaseMainIfStopped();
    void ReleaseReverbIfStopped();
    void ReleaseFinishedEcho();

    // 1 up to the listener's min_range, 0 from its max_range on, linear in between (x-y plane);
    // 1 for an object without an AudioListener.
    static float ComputeDistanceGain(const glm::vec3& position, const GameObject* listener);
    // Left and right levels: both 0.70710677 above or below the listener (and at its position),
    // otherwise the near side |dx| and the far side |dy| of the unit direction.
    static std::pair<float, float> ComputePanLevels(const glm::vec3& position, const GameObject* listener);
    // The clone's copy: the settings but the echo delay and the group, and the queue.
    void CopyFrom(const SoundEmiter& other);

    // The path inside "./data/" that a chosen file stands for, or empty when it lies outside the
    // data folder (relative paths count from the working directory).
    static std::string DataRelativePath(const std::string& chosen);
    // "Add Sound": loads a chosen wav or mp3 file from inside the data folder; anything else is
    // refused with one console line. The emitter itself does not change.
    static bool AddSoundFile(const std::string& chosen);

    std::string sound_name = kDefaultSound;
    float mEchoTimer = 0.0f;
    float mReverbTimer = 0.0f;
    Resource<Sound>* mSound = nullptr;
    bool echo_effect = false;
    bool reverb_effect = false;
    float time_of_delay = 0.0f;
    float echo_reducer = 0.0f;
    float reverb_reducer = 0.0f;
    TransformComponent* mTransform = nullptr;
    bool positional = false;
    float volume = 0.0f; // the designer's value; a positional emitter plays at mDistanceGain
    ChannelSlot* mMainSlot = nullptr;
    ChannelSlot* mReverbSlot = nullptr;
    bool mQueueActive = false;
    std::vector<EchoCopy> mEchoCopies; // oldest first
    std::vector<std::string> mQueue{kDefaultSound};
    bool loop_queue = false;
    int32_t sound_type = 0; // 1 music, anything else SFX
    int32_t mGroupIndex = 0;

    // The distance gain of the last frame against the listener; the volume until the first one.
    float mDistanceGain = 0.0f;
    uint32_t mMainGeneration = 0;
    uint32_t mReverbGeneration = 0;
    int32_t mEchoCopiesStarted = 0; // since the last Play
    // The listeners of the update that runs; null outside it.
    const std::vector<GameObject*>* mListeners = nullptr;

private:
    // The group volume, or 0 when the group or the master is muted.
    float GroupVolume() const;
    // Group and master applied; a positional channel is placed against every listener in turn,
    // perListener(position, listener) giving the factor that listener adds to base.
    template <class PerListener>
    void LevelChannel(ChannelSlot* slot, float base, PerListener perListener);
    // The open-file dialog; false when nothing was chosen.
    static bool ChooseSoundFile(std::string& chosen);
    // Forgets slots the pool has taken back since they were handed out.
    void DropStaleSlots();
    void ReleaseMain();
    void ReleaseReverb();
    void ReleaseEchoCopies();
    void ReleaseAll();
    Resource<Sound>* FindSound(const std::string& path) const;
    const std::string* CurrentPath() const;
    // The queue index of the current sound's path, or -1.
    int FindCurrentInQueue() const;
    void MakeCurrent(const std::string& path);
    // Stops everything before the queue moves; false when it cannot move (the queue is off, or
    // empty and stops here).
    bool StopForQueueStep();
};
