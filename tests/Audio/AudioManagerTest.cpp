/*
 * Tests the audio manager against a real FMOD system, mixing the output by hand so that sound can
 * be measured and time moves in samples. A slot goes from the free list to the used list when it
 * is taken, and back when its voice ends or it is released; several cases check that the two lists
 * still add up to 100. The first fixture leaves Initialize to the test, since start-up is itself
 * under test, while the play fixture starts the system and keeps a looping sound ready.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Audio/AudioManager.h"
#include "Audio/ChannelSlot.h"
#include "Audio/Sound.h"
#include "Core/Singleton.h"
#include "Engine/SoundTestFiles.h"
#include "Engine/ThreadPool.h"
#include "Platform/Audio/Fmod.h"
#include "Support/TempDataDir.h"

namespace
{
class AudioManagerTest : public ::testing::Test
{
protected:
    // A manager of its own: an earlier test of the process may have left one started.
    void SetUp() override
    {
        DeleteAllSingletons();
        mAudio = AudioManager::Instance();
    }
    void TearDown() override { DeleteAllSingletons(); }

    // Initialize has to come first, since GetSystem() is null until then. The file is written
    // through mDir but opened by its relative path, so the two must name the same place. On
    // failure the test is marked as failed and null is returned.
    FMOD::Sound* MakeSound(const std::string& name, double seconds, FMOD_MODE mode)
    {
        const std::string path = "data/Sounds/" + name;
        mDir.Write(path, SquareWav(seconds));
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(mAudio->GetSystem()->createSound(path.c_str(), mode, nullptr, &sound), FMOD_OK);
        return sound;
    }
    // Takes the next free slot as a player would, optionally starting the sound on it.
    ChannelSlot* TakeSlot(FMOD::Sound* sound)
    {
        // back() on an empty list is undefined, so callers must make sure a slot is free. With a
        // null sound the slot ends up in the used list without a voice, a state that Update must
        // also clear.
        ChannelSlot* slot = mAudio->mFreeSlots.back();
        mAudio->mFreeSlots.pop_back();
        mAudio->mUsedSlots.push_back(slot);
        if (sound)
        {
            MixByHand(mAudio->GetSystem());
            EXPECT_EQ(mAudio->GetSystem()->playSound(sound, nullptr, false, &slot->mChannel), FMOD_OK);
        }
        return slot;
    }
    static bool Contains(const std::list<ChannelSlot*>& list, ChannelSlot* slot)
    {
        return std::find(list.begin(), list.end(), slot) != list.end();
    }

    TempDataDir mDir;
    AudioManager* mAudio = nullptr;
};
} // namespace

TEST_F(AudioManagerTest, StartsOnTheDummyDriverWithAFullPoolAndReleasesTheSystem)
{
    EXPECT_EQ(mAudio->GetSystem(), nullptr);
    mAudio->Update(); // nothing to do without a system
    EXPECT_TRUE(mAudio->mFreeSlots.empty());

    ASSERT_TRUE(mAudio->Initialize());
    FMOD::System* system = mAudio->GetSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(mAudio->mSlotCount, 100u);
    ASSERT_EQ(mAudio->mFreeSlots.size(), 100u);
    EXPECT_TRUE(mAudio->mUsedSlots.empty());
    EXPECT_EQ(mAudio->mFreeSlots.front(), &mAudio->mSlots[0]);
    EXPECT_EQ(mAudio->mFreeSlots.back(), &mAudio->mSlots[99]);
    EXPECT_EQ(mAudio->mFreeSlots.front()->mPaused, true);

    // The system really plays: a sound started on it is heard in the mix.
    FMOD::Sound* sound = MakeSound("beep.wav", 0.1, FMOD_DEFAULT);
    ASSERT_NE(sound, nullptr);
    TakeSlot(sound);
    // The test wave peaks at 16000 / 32767, about 0.49, so 0.2 tells sound from silence with room
    // to spare.
    EXPECT_GT(MixPeak(system, 1024), 0.2f);

    mAudio->Shutdown();
    EXPECT_EQ(mAudio->GetSystem(), nullptr);
    // Calls through the old pointer on purpose: FMOD's error shows that the system itself was
    // released and not just the manager's pointer cleared.
    EXPECT_EQ(system->update(), FMOD_ERR_INVALID_HANDLE);
    mAudio->Shutdown(); // twice is harmless
}

TEST_F(AudioManagerTest, FailedInitLeavesNoSystemAndNoPool)
{
    mAudio->mMaxChannels = 0; // FMOD refuses a system without channels
    EXPECT_FALSE(mAudio->Initialize());
    EXPECT_EQ(mAudio->GetSystem(), nullptr);
    EXPECT_TRUE(mAudio->mFreeSlots.empty());
    EXPECT_EQ(mAudio->mSlotCount, 0u);

    mAudio->mMaxChannels = AudioManager::kMaxChannels;
    EXPECT_TRUE(mAudio->Initialize());
}

// Five slots are taken and just the looping one must stay in use, which leaves 100 - 1 = 99 free.
// endedA and endedB are neighbours because removing an entry while walking a list can make the
// walk skip the next.
TEST_F(AudioManagerTest, UpdateTakesBackEveryEndedSlotAndKeepsThePlayingOnes)
{
    ASSERT_TRUE(mAudio->Initialize());
    FMOD::Sound* blip = MakeSound("blip.wav", 0.01, FMOD_DEFAULT);
    FMOD::Sound* loop = MakeSound("loop.wav", 0.01, FMOD_LOOP_NORMAL | FMOD_2D);
    ChannelSlot* endedA = TakeSlot(blip);
    ChannelSlot* endedB = TakeSlot(blip); // next to endedA in the used list
    ChannelSlot* looping = TakeSlot(loop);
    ChannelSlot* stopped = TakeSlot(loop);
    ChannelSlot* neverPlayed = TakeSlot(nullptr);
    stopped->mChannel->stop();

    mAudio->Update(); // the blips have not ended yet
    EXPECT_TRUE(Contains(mAudio->mUsedSlots, endedA));
    EXPECT_FALSE(Contains(mAudio->mUsedSlots, stopped));
    EXPECT_FALSE(Contains(mAudio->mUsedSlots, neverPlayed));

    MixPeak(mAudio->GetSystem(), 48000 / 20); // 50 ms: both blips are over, the loop goes on
    mAudio->Update();
    EXPECT_EQ(mAudio->mUsedSlots, std::list<ChannelSlot*>{looping});
    EXPECT_EQ(mAudio->mFreeSlots.size(), 99u);
    for (ChannelSlot* slot : {endedA, endedB, stopped, neverPlayed})
        EXPECT_TRUE(Contains(mAudio->mFreeSlots, slot));
}

TEST_F(AudioManagerTest, PausedSlotHoldsItsVoice)
{
    ASSERT_TRUE(mAudio->Initialize());
    ChannelSlot* slot = TakeSlot(MakeSound("loop.wav", 0.05, FMOD_LOOP_NORMAL | FMOD_2D));
    struct Step
    {
        bool paused;
        bool heard;
    };
    // TakeSlot starts the voice without touching mPaused, so the flag may already read true in the
    // first step. SetPaused must still pass the value on, or the loop would be heard.
    for (const Step& step : std::vector<Step>{{true, false}, {false, true}, {true, false}})
    {
        SCOPED_TRACE(step.paused);
        slot->SetPaused(step.paused);
        EXPECT_EQ(slot->mPaused, step.paused);
        const float peak = MixPeak(mAudio->GetSystem(), 1024);
        EXPECT_EQ(peak > 0.2f, step.heard) << peak;
    }

    ChannelSlot empty; // no voice: only the flag changes
    empty.SetPaused(false);
    EXPECT_FALSE(empty.mPaused);
}

// FMOD's update runs on the pool while the main thread plays, reclaims and finally releases.
class AudioManagerConcurrent : public AudioManagerTest
{
};

TEST_F(AudioManagerConcurrent, UpdateTasksOnWorkersNeverOutliveTheSystem)
{
    // The manager is made before the pool, so it is deleted first, with update tasks still queued.
    ASSERT_TRUE(ThreadPool::Instance()->Start(4));
    ASSERT_TRUE(mAudio->Initialize());
    FMOD::Sound* blip = MakeSound("blip.wav", 0.005, FMOD_DEFAULT);
    // Every tenth of 300 frames takes a slot, 30 in all, so the 100 slots cannot run out. The case
    // does not depend on when a blip ends: just the sum of the two lists is checked.
    for (int frame = 0; frame < 300; ++frame)
    {
        if (frame % 10 == 0 && !mAudio->mFreeSlots.empty())
            TakeSlot(blip);
        mAudio->Update();
    }
    EXPECT_EQ(mAudio->mFreeSlots.size() + mAudio->mUsedSlots.size(), 100u);
    // TearDown deletes the manager (releasing the system) and then the pool.
}

class AudioManagerPlayTest : public AudioManagerTest
{
protected:
    // The order matters: MixByHand and MakeSound both need the system that Initialize makes. A
    // failed ASSERT here keeps the test body from running. The sound loops so that no voice ends
    // by itself during a case.
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        ASSERT_TRUE(mAudio->Initialize());
        MixByHand(mAudio->GetSystem());
        mRecord.mSound = MakeSound("long.wav", 1.0, FMOD_LOOP_NORMAL | FMOD_2D);
    }
    Sound mRecord;
};

TEST_F(AudioManagerPlayTest, WithoutASystemNothingPlaysOrChanges)
{
    // Drops the system but must leave the slot lists alone: the back() below needs a free slot to
    // be there.
    mAudio->ReleaseSystem();
    const size_t freeBefore = mAudio->mFreeSlots.size();
    EXPECT_EQ(mAudio->PlaySound(&mRecord), nullptr);
    EXPECT_EQ(mAudio->AcquireChannelSlot(), nullptr);
    mAudio->ReleaseChannelSlot(mAudio->mFreeSlots.back());
    mAudio->Update();
    EXPECT_EQ(mAudio->mFreeSlots.size(), freeBefore);
    EXPECT_TRUE(mAudio->mUsedSlots.empty());
}

TEST_F(AudioManagerPlayTest, SlotsAreHandedOutLastInFirstOutUntilThePoolIsEmpty)
{
    ChannelSlot* first = mAudio->PlaySound(&mRecord);
    EXPECT_EQ(first, &mAudio->mSlots[99]) << "the tail of the free list";
    ASSERT_TRUE(first->IsPlaying());
    for (int i = 1; i < 100; ++i)
        ASSERT_NE(mAudio->PlaySound(&mRecord), nullptr) << i;
    EXPECT_EQ(mAudio->PlaySound(&mRecord), nullptr) << "the 101st";
    EXPECT_EQ(mAudio->AcquireChannelSlot(), nullptr);

    // With the pool empty, slot 42 becomes the single free one, so the next PlaySound has to
    // return it. The second release must change nothing: a slot listed twice could be handed to
    // two sounds at once.
    ChannelSlot* released = &mAudio->mSlots[42];
    mAudio->ReleaseChannelSlot(released);
    EXPECT_FALSE(released->IsPlaying()) << "its voice is stopped";
    mAudio->ReleaseChannelSlot(released); // twice: still once in the free list
    EXPECT_EQ(std::count(mAudio->mFreeSlots.begin(), mAudio->mFreeSlots.end(), released), 1);
    EXPECT_EQ(mAudio->mFreeSlots.size() + mAudio->mUsedSlots.size(), 100u);
    EXPECT_EQ(mAudio->PlaySound(&mRecord), released) << "the released slot is the next one out";

    mAudio->ReleaseChannelSlot(released);
    EXPECT_EQ(mAudio->AcquireChannelSlot(), released);
    EXPECT_FALSE(released->IsPlaying()) << "acquired, nothing plays on it";
}

TEST_F(AudioManagerPlayTest, AFailedStartGivesTheSlotBack)
{
    struct Case
    {
        const char* what;
        bool release; // the sound was released under the record
        bool nullSound;
    };
    // A start can fail after a slot has left the free list. The slot must then go back, or each
    // failed start would shrink the pool by one.
    for (const Case& c : std::vector<Case>{{"released sound", true, false}, {"record without a sound", false, true}})
    {
        SCOPED_TRACE(c.what);
        Sound record;
        record.mSound = c.nullSound ? nullptr : MakeSound("gone.wav", 0.1, FMOD_DEFAULT);
        if (c.release)
            record.mSound->release();
        EXPECT_EQ(mAudio->PlaySound(&record), nullptr);
        EXPECT_EQ(mAudio->mFreeSlots.size(), 100u);
        EXPECT_TRUE(mAudio->mUsedSlots.empty());
    }
    EXPECT_EQ(mAudio->PlaySound(nullptr), nullptr);
}

TEST_F(AudioManagerPlayTest, ChannelSlotOperationsReachTheVoice)
{
    struct Case
    {
        float sent;
        float kept;
    };
    ChannelSlot* slot = mAudio->PlaySound(&mRecord);
    ASSERT_NE(slot, nullptr);
    // Values are limited to 0 to 1, and those that are not finite become 0: INFINITY is silenced,
    // not cut to 1. NAN needs care because comparisons with it are false, so a plain clamp lets it
    // through. The last case brings back full volume.
    const std::vector<Case> cases = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {NAN, 0.0f}, {INFINITY, 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sent);
        slot->SetVolume(c.sent);
        EXPECT_EQ(slot->mVolume, c.kept);
        // The wave's own peak scaled by the volume: at 0.5 that is 0.488 * 0.5, about 0.244.
        EXPECT_NEAR(MixPeak(mAudio->GetSystem(), 960), 16000.0f / 32767.0f * c.kept, 0.01f);
    }

    // The sound was made looping: with looping off the voice ends after one pass.
    slot->DisableLooping();
    EXPECT_FALSE(slot->mLoop);
    // The six cases have already played 6 * 960 = 5760 samples of the one-second sound, so 48000
    // more pass its end. A voice still looping would keep playing.
    MixPeak(mAudio->GetSystem(), 48000);
    EXPECT_FALSE(slot->IsPlaying());

    ChannelSlot empty; // no voice: nothing happens
    empty.SetVolume(0.3f);
    empty.DisableLooping();
    // Unlike SetPaused, which records its flag even without a voice, SetVolume leaves the stored
    // volume at 1 when there is nothing to apply it to.
    EXPECT_EQ(empty.mVolume, 1.0f);
    EXPECT_FALSE(empty.IsPlaying());
}

TEST_F(AudioManagerPlayTest, VolumesAndMutesStartFullAndUnmuted)
{
    EXPECT_EQ(mAudio->mSfxVolume, 1.0f);
    EXPECT_EQ(mAudio->mMusicVolume, 1.0f);
    EXPECT_EQ(mAudio->mMasterVolume, 1.0f);
    EXPECT_FALSE(mAudio->mMuteSfx || mAudio->mMuteMusic || mAudio->mMuteMaster);
    mAudio->RegisterSoundName("./data/Sounds/a.wav");
    mAudio->RegisterSoundName("./data/Sounds/a.wav");
    EXPECT_EQ(mAudio->mSoundNames, std::vector<std::string>{"./data/Sounds/a.wav"});
}
