/*
 * Plays one sound per object, with optional delayed copies for reverb and echo, and steps through
 * a queue of sound paths. Play takes a slot from the audio manager, and Update, run once a frame,
 * sets levels and pan, starts the copies, gives back ended slots and lastly moves the queue on.
 * Slots are borrowed and the manager may take them back at any time, so each is stored with its
 * generation and stale ones are dropped before use. The queue has no index: its position is
 * wherever the current sound's path is found.
 */
#include "Audio/SoundEmiter.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Audio/AudioListener.h"
#include "Audio/AudioManager.h"
#include "Audio/ChannelSlot.h"
#include "Audio/Sound.h"
#include "Core/DumpResource.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Physics/PhysicSystem.h"
#include "Platform/Audio/Fmod.h"
#include "Platform/FileDialog.h"
#include "Platform/FileSystem.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr int kNextKey = 19;     // P
constexpr int kPreviousKey = 29; // Z
// One over the square root of 2, the level of both sides for a centred sound: the two squares add
// up to 1, as they do for the other pan levels.
constexpr float kDiagonal = 0.70710677f;
constexpr float kDegreesPerRadian = 57.295776f;

// A slot taken at generation 3 is at 4 once it has been returned, so the holder's 3 no longer
// matches, even if the slot is playing for someone else by then.
bool IsLive(const ChannelSlot* slot, uint32_t generation)
{
    return slot && slot->IsHeldAs(generation);
}

// Front left, front right and centre; the other five speakers stay silent.
void SendStereo(ChannelSlot* slot, float left, float right, float centre)
{
    if (slot->mChannel)
        slot->mChannel->setMixLevelsOutput(left, right, centre, 0, 0, 0, 0, 0);
}

float FrameTime()
{
    return static_cast<float>(FRC::Instance()->GetDeltaTime());
}

const glm::vec3* ListenerPosition(const GameObject* listener)
{
    const auto* transform = listener->GetComponent<TransformComponent>();
    return transform ? &transform->GetWorldPosition() : nullptr;
}

// The listener objects of the scene's first space, in its object order.
std::vector<GameObject*> FindListeners()
{
    Space* first = Scene::Instance()->GetFirstSpace();
    return first ? first->GetObjectsWithAudioListener() : std::vector<GameObject*>{};
}
} // namespace

// IComp's constructor already listens for DumpResource and forwards it to OnDumpResource.
SoundEmiter::SoundEmiter() : IComp("SoundEmiter"), mSound(FindSound(kDefaultSound)) {}

SoundEmiter::~SoundEmiter() = default;

Resource<Sound>* SoundEmiter::FindSound(const std::string& path) const
{
    return FindResource<Sound>(path);
}

const std::string* SoundEmiter::CurrentPath() const
{
    return mSound ? &mSound->GetPath() : nullptr;
}

// Gives -1 both without a sound and for a sound that is not queued. From there NextInQueue goes to
// the first entry and PreviousInQueue to the last.
int SoundEmiter::FindCurrentInQueue() const
{
    const std::string* current = CurrentPath();
    if (!current)
        return -1;
    auto it = std::find(mQueue.begin(), mQueue.end(), *current);
    return it == mQueue.end() ? -1 : static_cast<int>(it - mQueue.begin());
}

// --- JSON ---------------------------------------------------------------------------------------

void SoundEmiter::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["sound_name"] = sound_name;
    if (mSound)
        j["CurrentSound"] = mSound->GetPath();
    j["volume"] = static_cast<double>(volume);
    j["positional"] = positional;
    j["echo_effect"] = echo_effect;
    j["time_of_delay"] = static_cast<double>(time_of_delay);
    j["echo_reducer"] = static_cast<double>(echo_reducer);
    j["reverb_effect"] = reverb_effect;
    j["reverb_reducer"] = static_cast<double>(reverb_reducer);
    j["loop_queue"] = loop_queue;
    // Values other than 1 are saved as 0, in line with GroupVolume, which treats only 1 as music.
    j["sound_type"] = sound_type == 1 ? 1 : 0;
    if (!mQueue.empty())
        j["queue_sounds"] = mQueue;
}

void SoundEmiter::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    if (!j.is_object())
        return;
    // A wrong type throws, as everywhere: the level reader names the file and keeps its scene.
    if (auto it = j.find("sound_name"); it != j.end())
        sound_name = it->get<std::string>();
    auto current = j.find("CurrentSound");
    // This also replaces the sound_name read above, so CurrentSound wins when a file has both
    // keys.
    if (current != j.end())
        SetSound(current->get<std::string>());
    // A missing key leaves the field as it was; the type asked of the JSON value is that of the
    // field.
    auto read = [&j](const char* key, auto& field) {
        if (auto it = j.find(key); it != j.end())
            field = it->get<std::remove_reference_t<decltype(field)>>();
    };
    read("volume", volume);
    // A starting value for the reverb and echo levels, until the main channel works out a real
    // distance gain.
    mDistanceGain = volume;
    read("positional", positional);
    read("echo_effect", echo_effect);
    read("time_of_delay", time_of_delay);
    read("echo_reducer", echo_reducer);
    read("reverb_effect", reverb_effect);
    read("reverb_reducer", reverb_reducer);
    read("loop_queue", loop_queue);
    read("sound_type", sound_type);
    mGroupIndex = sound_type;

    std::vector<std::string> queue;
    if (auto it = j.find("queue_sounds"); it != j.end())
        queue = it->get<std::vector<std::string>>();
    // A file with a current sound but no queue gets a queue of that one sound. The list is built
    // apart, so a throw while reading it leaves the old queue in place.
    if (queue.empty() && current != j.end())
        queue.push_back(current->get<std::string>());
    mQueue = std::move(queue);
}

// --- life cycle ---------------------------------------------------------------------------------

void SoundEmiter::Initialize()
{
    if (mOwner)
        mTransform = mOwner->GetComponent<TransformComponent>();
}

void SoundEmiter::Shutdown()
{
    // Stopped and given back here: a paused voice would hold its slot past any number of levels.
    if (AudioManager::Exists())
    {
        // Stale slots have to go first: releasing one would stop a voice that now belongs to
        // another emitter.
        DropStaleSlots();
        ReleaseAll();
    }
    mMainSlot = nullptr;
    mReverbSlot = nullptr;
    mEchoCopies.clear();
    mSound = nullptr;
    mQueue.clear();
}

IComp* SoundEmiter::CloneComponent() const
{
    SoundEmiter* copy = Factory::Instance()->Create<SoundEmiter>();
    copy->CopyFrom(*this);
    return copy;
}

void SoundEmiter::CopyFrom(const SoundEmiter& other)
{
    sound_name = other.sound_name;
    mSound = FindSound(sound_name);
    // The voice is not shared. With the same slot in both, the copy could stop the original's
    // sound.
    mMainSlot = nullptr;
    volume = other.volume;
    mDistanceGain = other.mDistanceGain;
    positional = other.positional;
    reverb_effect = other.reverb_effect;
    loop_queue = other.loop_queue;
    echo_reducer = other.echo_reducer;
    reverb_reducer = other.reverb_reducer;
    echo_effect = other.echo_effect;
    mEchoTimer = other.mEchoTimer;
    mReverbTimer = other.mReverbTimer;
    mQueue.clear();
    for (const std::string& entry : other.mQueue)
        mQueue.push_back(entry);
}

void SoundEmiter::OnDumpResource(DumpResource*)
{
    if (mSound)
        ResourceManager::Instance()->AddUsedResource(mSound->GetPath());
}

// --- playing ------------------------------------------------------------------------------------

void SoundEmiter::SetSound(const std::string& path)
{
    // A voice that is already playing goes on; the new name is heard from the next Play, which
    // looks the sound up by sound_name.
    sound_name = path;
    mSound = FindSound(path);
}

void SoundEmiter::Play()
{
    DropStaleSlots();
    mSound = FindSound(sound_name);
    // Checked before the old voice is released, so a sound that is not loaded leaves the current
    // one playing.
    if (!mSound || !mSound->Get())
        return;
    // Releasing first frees a slot, so a restart succeeds even when the pool had none left.
    ReleaseMain();
    AudioManager* audio = AudioManager::Instance();
    mMainSlot = audio->PlaySound(mSound->Get());
    // Without a free slot the main slot stays null and the emitter is silent. Otherwise the
    // generation is noted now, as later checks compare against it.
    if (mMainSlot)
        mMainGeneration = mMainSlot->mGeneration;
    // A new play begins a new reverb delay and a new echo count. Copies still sounding from the
    // last play are left to end by themselves.
    mReverbTimer = 0.0f;
    mEchoCopiesStarted = 0;
}

void SoundEmiter::PlayAndSetQueue(bool queueActive)
{
    Play();
    mQueueActive = queueActive;
}

// Callers outside Update may ask after the manager has reclaimed the slot, so the generation is
// checked again here.
ChannelSlot* SoundEmiter::GetMainSlot() const
{
    return IsLive(mMainSlot, mMainGeneration) ? mMainSlot : nullptr;
}

// Forgets stale slots without releasing them, since they are back in the pool or in other hands.
// The release methods below make no such check and rely on this having run.
void SoundEmiter::DropStaleSlots()
{
    if (!IsLive(mMainSlot, mMainGeneration))
        mMainSlot = nullptr;
    if (!IsLive(mReverbSlot, mReverbGeneration))
        mReverbSlot = nullptr;
    std::erase_if(mEchoCopies, [](const EchoCopy& copy) { return !IsLive(copy.mSlot, copy.mGeneration); });
}

void SoundEmiter::ReleaseMain()
{
    if (mMainSlot)
        AudioManager::Instance()->ReleaseChannelSlot(mMainSlot);
    mMainSlot = nullptr;
}

void SoundEmiter::ReleaseReverb()
{
    if (mReverbSlot)
        AudioManager::Instance()->ReleaseChannelSlot(mReverbSlot);
    mReverbSlot = nullptr;
}

void SoundEmiter::ReleaseEchoCopies()
{
    for (const EchoCopy& copy : mEchoCopies)
        AudioManager::Instance()->ReleaseChannelSlot(copy.mSlot);
    mEchoCopies.clear();
}

void SoundEmiter::ReleaseAll()
{
    ReleaseMain();
    ReleaseEchoCopies();
    ReleaseReverb();
}

// --- the frame ----------------------------------------------------------------------------------

void SoundEmiter::Update()
{
    // Comes first because the rest of the frame uses the slots without looking at their
    // generation.
    DropStaleSlots();
    InputManager* input = InputManager::Instance();
    if (mQueue.size() >= 2 && input->IsKeyPressed(kNextKey))
        NextInQueue(true);
    if (mQueue.size() >= 2 && input->IsKeyPressed(kPreviousKey))
        PreviousInQueue();

    // The manager finds the listeners once a frame; a call from elsewhere looks for itself.
    const std::vector<GameObject*>* frameListeners = AudioManager::Instance()->GetFrameListeners();
    // Has to live until the end of Update, as mListeners may point to it. It stays empty for a
    // sound that is not positional, whose levels need no listener.
    std::vector<GameObject*> ownListeners;
    if (!frameListeners && positional)
        ownListeners = FindListeners();
    mListeners = frameListeners ? frameListeners : &ownListeners;

    if (mMainSlot)
    {
        // Runs ahead of reverb and echo, which read the distance gain that it stores.
        UpdateMainChannel();
        ReleaseMainIfStopped();
    }
    if (reverb_effect)
    {
        UpdateReverb();
        ReleaseReverbIfStopped();
    }
    if (echo_effect)
    {
        UpdateEcho();
        ReleaseFinishedEcho();
    }
    // Runs last, after ended slots were given back, so a finished track is followed in the same
    // frame.
    AdvanceQueue();
    mListeners = nullptr;
}

float SoundEmiter::GroupVolume() const
{
    const AudioManager* audio = AudioManager::Instance();
    const bool music = sound_type == 1;
    if (audio->mMuteMaster || (music ? audio->mMuteMusic : audio->mMuteSfx))
        return 0.0f;
    // With music at 0.5 and master at 0.8, a music emitter gets 0.4.
    return (music ? audio->mMusicVolume : audio->mSfxVolume) * audio->mMasterVolume;
}

// Sends one slot its volume and pan. The volume is the group volume times base times what
// perListener returns, so callers choose which part depends on distance.
template <class PerListener>
void SoundEmiter::LevelChannel(ChannelSlot* slot, float base, PerListener perListener)
{
    const float group = GroupVolume();
    if (!positional)
    {
        slot->SetVolume(group * base);
        SendStereo(slot, 1.0f, 1.0f, 1.0f);
        return;
    }
    if (!mTransform || !mListeners || mListeners->empty())
    {
        // Nothing to place the sound against: its level stays, but a mute still silences it.
        if (group == 0.0f)
            slot->SetVolume(0.0f);
        return;
    }
    const glm::vec3& position = mTransform->GetWorldPosition();
    for (const GameObject* listener : *mListeners)
    {
        // Each listener overwrites the levels set for the one before, so with several the last one
        // decides.
        slot->SetVolume(group * base * perListener(position, listener));
        const auto [left, right] = ComputePanLevels(position, listener);
        SendStereo(slot, left, right, 0.0f);
    }
}

void SoundEmiter::UpdateMainChannel()
{
    ChannelSlot* slot = mMainSlot;
    // Done each frame, so a pause set from elsewhere lasts only until the next Update of this
    // emitter.
    slot->SetPaused(false);
    // A looping voice would never end, its slot would not come back and the queue would not move
    // on.
    slot->DisableLooping();
    if (slot->mChannel)
        slot->mChannel->setFrequency(PhysicSystem::Instance()->mSlowMotion ? kSlowMotionFrequency
                                                                                 : kNormalFrequency);
    if (!positional)
    {
        LevelChannel(slot, volume, [](const glm::vec3&, const GameObject*) { return 1.0f; });
        return;
    }
    // The base is 1 here, so a positional main sound takes its level from distance and group
    // alone, not from volume. The gain is stored for the copies.
    LevelChannel(slot, 1.0f, [this](const glm::vec3& position, const GameObject* listener) {
        mDistanceGain = ComputeDistanceGain(position, listener);
        return mDistanceGain;
    });
}

void SoundEmiter::ReleaseMainIfStopped()
{
    if (mMainSlot && !mMainSlot->IsPlaying())
        ReleaseMain();
}

void SoundEmiter::UpdateReverb()
{
    // Once the main sound has ended, no new copy starts. One that is still playing keeps its last
    // levels until it ends.
    if (!mMainSlot)
        return;
    if (!mReverbSlot)
    {
        // Time counts only while no copy plays, so after one ends the next waits for the full
        // delay again.
        mReverbTimer += FrameTime();
        if (mReverbTimer >= kReverbDelay)
        {
            mSound = FindSound(sound_name);
            if (mSound && mSound->Get())
            {
                mReverbSlot = AudioManager::Instance()->PlaySound(mSound->Get());
                if (mReverbSlot)
                    mReverbGeneration = mReverbSlot->mGeneration;
            }
            // Reset even if no slot was free, so a failed start is tried again only after another
            // delay.
            mReverbTimer = 0.0f;
        }
    }
    if (!mReverbSlot)
        return;
    mReverbSlot->SetPaused(false);
    mReverbSlot->DisableLooping();
    // A positional copy follows the gain the main channel got this frame.
    const float level = (positional ? mDistanceGain : volume) * reverb_reducer;
    LevelChannel(mReverbSlot, level, [](const glm::vec3&, const GameObject*) { return 1.0f; });
}

void SoundEmiter::ReleaseReverbIfStopped()
{
    if (mReverbSlot && !mReverbSlot->IsPlaying())
        ReleaseReverb();
}

void SoundEmiter::UpdateEcho()
{
    // Unlike reverb, a chain of copies goes on after the main sound has ended, as long as one copy
    // is left.
    if (!mMainSlot && mEchoCopies.empty())
        return;
    mEchoTimer += FrameTime();
    if (mEchoTimer >= time_of_delay)
    {
        // Each copy fades from the one before it, and the first from the main sound.
        const float previous =
            mEchoCopies.empty() ? (positional ? mDistanceGain : volume) : mEchoCopies.back().mVolume;
        // The count bounds a chain that would never fade (a reducer of 0 or below).
        if (static_cast<double>(previous) >= kEchoFloor && mEchoCopiesStarted < kMaxEchoCopies)
        {
            mSound = FindSound(sound_name);
            if (mSound && mSound->Get())
            {
                if (ChannelSlot* slot = AudioManager::Instance()->PlaySound(mSound->Get()))
                {
                    // With a main level of 1 and a reducer of 0.25, the copies are stored at 0.75,
                    // then 0.5625, and so on down to the floor.
                    mEchoCopies.push_back({(1.0f - echo_reducer) * previous, slot, slot->mGeneration});
                    ++mEchoCopiesStarted;
                }
            }
        }
        mEchoTimer = 0.0f;
    }
    for (const EchoCopy& copy : mEchoCopies)
    {
        copy.mSlot->SetPaused(false);
        copy.mSlot->DisableLooping();
        if (!positional)
        {
            LevelChannel(copy.mSlot, copy.mVolume * volume,
                         [](const glm::vec3&, const GameObject*) { return 1.0f; });
            continue;
        }
        // Distance is measured anew for each copy and listener, so echoes follow movement even
        // when the main sound is gone.
        LevelChannel(copy.mSlot, copy.mVolume, [](const glm::vec3& position, const GameObject* listener) {
            return ComputeDistanceGain(position, listener);
        });
    }
}

void SoundEmiter::ReleaseFinishedEcho()
{
    // Gives back at most one finished copy per call; others that ended in the same frame follow in
    // later ones.
    auto finished = std::find_if(mEchoCopies.begin(), mEchoCopies.end(),
                                 [](const EchoCopy& copy) { return !copy.mSlot->IsPlaying(); });
    if (finished == mEchoCopies.end())
        return;
    AudioManager::Instance()->ReleaseChannelSlot(finished->mSlot);
    mEchoCopies.erase(finished);
}

// --- listener geometry ----------------------------------------------------------------------------

float SoundEmiter::ComputeDistanceGain(const glm::vec3& position, const GameObject* listenerObject)
{
    const auto* listener = listenerObject ? listenerObject->GetComponent<AudioListener>() : nullptr;
    const glm::vec3* at = listener ? ListenerPosition(listenerObject) : nullptr;
    // Without a listener component or a transform there is nothing to measure, and the sound stays
    // at full gain.
    if (!at)
        return 1.0f;
    // Distance is taken in the x-y plane; depth does not count.
    const float d = std::hypot(position.x - at->x, position.y - at->y);
    if (d <= listener->min_range)
        return 1.0f;
    if (d >= listener->max_range)
        return 0.0f;
    // With ranges 10 and 50, a distance of 20 gives (50 - 20) / (50 - 10) = 0.75. The two tests
    // above leave only distances between min and max, so the divisor is above 0 even if the ranges
    // were entered equal or swapped.
    return (listener->max_range - d) / (listener->max_range - listener->min_range);
}

std::pair<float, float> SoundEmiter::ComputePanLevels(const glm::vec3& position, const GameObject* listenerObject)
{
    const auto* listener = listenerObject ? listenerObject->GetComponent<AudioListener>() : nullptr;
    const glm::vec3* at = listener ? ListenerPosition(listenerObject) : nullptr;
    if (!at)
        return {1.0f, 1.0f};
    const float x = position.x - at->x;
    const float y = position.y - at->y;
    const float d = std::hypot(x, y);
    // At the listener's own position there is no direction: centred, as straight above.
    if (!(d > 0.0f) || !std::isfinite(d))
        return {kDiagonal, kDiagonal};
    // Rounding can put |dx| a hair above 1, where acos has no value.
    const float dx = std::clamp(x / d, -1.0f, 1.0f);
    const float dy = std::clamp(y / d, -1.0f, 1.0f);
    const float theta = std::acos(dx) * kDegreesPerRadian;
    // acos gives 0 for right and 180 for left, the same above and below the listener. An offset of
    // (3, 4) has dx 0.6 and about 53 degrees, so it is centred.
    if (theta >= 45.0f && theta <= 135.0f)
        return {kDiagonal, kDiagonal};
    // An offset of (4, 3) is at about 37 degrees and gives left 0.6, right 0.8. Its mirror (-4, 3)
    // gives left 0.8, right 0.6.
    if (position.x > at->x)
        return {std::fabs(dy), dx};
    return {-dx, std::fabs(dy)};
}

// --- the queue ------------------------------------------------------------------------------------

void SoundEmiter::AddToQueue(const std::string& path)
{
    // Equal paths are kept out because the position is found by path. In A, B, A, C the second A
    // would be taken for the first, and C would never be reached.
    if (std::find(mQueue.begin(), mQueue.end(), path) == mQueue.end())
        mQueue.push_back(path);
}

void SoundEmiter::RemoveFromQueue(const std::string& path)
{
    // The current sound stays in the queue, since the next step is counted from its place.
    if (const std::string* current = CurrentPath(); current && *current == path)
        return;
    if (auto it = std::find(mQueue.begin(), mQueue.end(), path); it != mQueue.end())
        mQueue.erase(it);
}

void SoundEmiter::MakeCurrent(const std::string& path)
{
    // The name has to change with the sound, because Play looks the sound up by name again.
    sound_name = path;
    mSound = FindSound(path);
}

// Silences the emitter ahead of a step and tells whether there is an entry to step to. With the
// queue turned off, nothing is touched and the sound plays on.
bool SoundEmiter::StopForQueueStep()
{
    if (!mQueueActive)
        return false;
    DropStaleSlots();
    ReleaseAll();
    if (mQueue.empty())
    {
        // No entry to go to: the queue stops where it is.
        mQueueActive = false;
        return false;
    }
    return true;
}

void SoundEmiter::NextInQueue(bool play)
{
    if (!StopForQueueStep())
        return;
    const int at = FindCurrentInQueue();
    // Of three entries, index 0 leads to 1, and 2 wraps to 0. A current sound outside the queue,
    // -1, also leads to 0.
    const size_t next = at >= 0 && static_cast<size_t>(at) + 1 < mQueue.size() ? static_cast<size_t>(at) + 1 : 0;
    MakeCurrent(mQueue[next]);
    if (play)
        Play();
    // Play does not reset the echo timer, and with play false it has not run at all.
    mEchoTimer = 0.0f;
    mReverbTimer = 0.0f;
}

void SoundEmiter::PreviousInQueue()
{
    if (!StopForQueueStep())
        return;
    const int at = FindCurrentInQueue();
    // Index 2 leads to 1, while 0 and -1 both wrap to the last entry.
    MakeCurrent(mQueue[at > 0 ? static_cast<size_t>(at) - 1 : mQueue.size() - 1]);
    Play();
}

void SoundEmiter::AdvanceQueue()
{
    // Waits for the reverb and echo copies too, so a track's tail is heard before the next one
    // starts. If a track fails to start, no slot is held and the next call passes on to the one
    // after it.
    if (!mQueueActive || mMainSlot || mReverbSlot || !mEchoCopies.empty())
        return;
    if (mQueue.empty())
    {
        mQueueActive = false;
        return;
    }
    const int at = FindCurrentInQueue();
    // Worked out before the step, which changes the current sound and would hide that the end was
    // reached.
    const bool last = at == static_cast<int>(mQueue.size()) - 1;
    // Steps without playing, so that a queue that does not loop comes to rest on its first entry,
    // ready for a later start.
    NextInQueue(false);
    if (!last || loop_queue)
        Play();
    else
        mQueueActive = false;
}

// --- the inspector --------------------------------------------------------------------------------

bool SoundEmiter::ChooseSoundFile(std::string& chosen)
{
    FileDialog dialog;
    if (!dialog.Open("Open Sound") || dialog.mChosenPaths.empty())
        return false;
    chosen = dialog.mChosenPaths.front();
    return true;
}

std::string SoundEmiter::DataRelativePath(const std::string& chosen)
{
    const std::string inside = FileSystem::PathInside("data", chosen);
    // An inside path of "Sounds/a.wav" becomes "./data/Sounds/a.wav"; a file outside the folder
    // gives an empty string, which AddSoundFile refuses.
    return inside.empty() ? std::string() : "./data/" + inside;
}

bool SoundEmiter::AddSoundFile(const std::string& chosen)
{
    const std::string path = DataRelativePath(chosen);
    if (path.empty())
    {
        Console::Instance()->Print("Sound %s is outside the data folder: not added\n", chosen.c_str());
        return false;
    }
    if (GetResourceType(path) != kSoundResource)
    {
        Console::Instance()->Print("%s is not a wav or mp3 sound: not added\n", path.c_str());
        return false;
    }
    ResourceManager::Instance()->Load(path);
    return true;
}

bool SoundEmiter::Edit()
{
    bool ended = false;
    ResourceManager* resources = ResourceManager::Instance();
    const std::map<std::string, IResource*>& sounds = resources->Resources(kSoundResource);

    if (ImGui::Button("Add Sound"))
    {
        std::string chosen;
        if (ChooseSoundFile(chosen))
            AddSoundFile(chosen);
    }

    // Shared by every emitter's inspector, as the designer left it.
    static std::string shownSound;
    static bool shownSet = false;
    if (!shownSet)
    {
        shownSound = mSound ? mSound->GetPath() : std::string();
        shownSet = true;
    }
    ImGui::PushID("CurrentSound");
    if (ImGui::BeginCombo("Sound", shownSound.c_str()))
    {
        for (const auto& [path, resource] : sounds)
        {
            if (ImGui::Selectable(path.c_str(), path == shownSound))
            {
                shownSound = path;
                SetSound(path);
                // The choice takes the front place and the old front drops out: with A, B, C,
                // picking C first leaves A, B and then gives C, B. Erasing first keeps the path
                // from standing there twice.
                if (auto it = std::find(mQueue.begin(), mQueue.end(), path); it != mQueue.end())
                    mQueue.erase(it);
                if (mQueue.empty())
                    mQueue.push_back(path);
                else
                    mQueue.front() = path;
                ended = true;
            }
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();

    const char* groups[] = {"SFX", "Music"};
    // The index may come from a file with another value, while the list has just two names.
    // sound_type changes only when the user picks a group.
    mGroupIndex = std::clamp(mGroupIndex, 0, 1);
    if (ImGui::Combo("Sound group", &mGroupIndex, groups, 2))
    {
        sound_type = mGroupIndex;
        ended = true;
    }

    auto checkbox = [&ended](const char* label, bool& value) {
        if (ImGui::Checkbox(label, &value))
            ended = true;
    };
    auto drag = [&ended](const char* label, float& value, float lo, float hi) {
        ImGui::DragFloat(label, &value, 0.01f, lo, hi, "%.3f");
        // A drag counts as an edit once it is let go, whereas a checkbox counts at once.
        ended |= ImGui::IsItemDeactivatedAfterEdit();
    };
    checkbox("Positional sound", positional);
    const float volumeBefore = volume;
    drag("Volume", volume, 0.0f, 1.0f);
    // Kept in step as after loading, so copies use the new volume until a distance gain replaces
    // it.
    if (volume != volumeBefore)
        mDistanceGain = volume;
    checkbox("Echo effect", echo_effect);
    if (echo_effect)
    {
        drag("Echo time of delay", time_of_delay, 0.0f, 0.0f);
        drag("Echo reducer", echo_reducer, 0.0f, 1.0f);
    }
    checkbox("Reverberation effect", reverb_effect);
    if (reverb_effect)
        drag("Reverberation reducer", reverb_reducer, 0.0f, 1.0f);
    checkbox("Loop queue", loop_queue);

    // The two queue combos remember their last choice across frames and emitters.
    static std::string toAdd;
    static std::string toRemove;
    // Both combos share this code and differ in the action run on the picked path.
    auto queueCombo = [&](const char* header, const char* label, std::string& choice, auto action) {
        if (!ImGui::CollapsingHeader(header))
            return;
        const char* preview = sounds.empty() ? "" : sounds.begin()->first.c_str();
        if (ImGui::BeginCombo(label, preview))
        {
            for (const auto& [path, resource] : sounds)
                if (ImGui::Selectable(path.c_str(), path == choice))
                {
                    choice = path;
                    action(path);
                    ended = true;
                }
            ImGui::EndCombo();
        }
    };
    queueCombo("Add To Queue", "Sounds to add", toAdd, [this](const std::string& path) { AddToQueue(path); });
    queueCombo("Remove From Queue", "Sounds to remove", toRemove,
               [this](const std::string& path) { RemoveFromQueue(path); });

    ImGui::TextUnformatted("Sounds on queue");
    for (const std::string& entry : mQueue)
        ImGui::TextUnformatted(entry.c_str());
    return ended;
}
