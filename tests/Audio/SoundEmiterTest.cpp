/*
 * Exercises the sound emitter through what comes out of the mix: level, panning, rate, echo,
 * reverb and the queue, then JSON, cloning, shutdown and the inspector. A typical test adds an
 * emitter to the fixture's space, sets its fields directly, calls Play and steps frames. RMS
 * divided by the sine's own RMS gives the gain, and zero crossings tell which sound is playing.
 * Free and used slots of the manager's pool are counted where a leak could hide. Many tests run a
 * table of cases on one emitter, so each case first sets again what the previous one changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Audio/AudioListener.h"
#include "Audio/AudioManager.h"
#include "Audio/ChannelSlot.h"
#include "Audio/Sound.h"
#include "Audio/SoundEmiter.h"
#include "AudioSceneTest.h"
#include "Core/GameObject.h"
#include "Engine/Resource.h"
#include "Engine/SoundTestFiles.h"
#include "Engine/TransformComponent.h"
#include "Engine/ResourceManager.h"
#include "Physics/PhysicSystem.h"
#include "Platform/Audio/Fmod.h"
#include "Platform/Audio/WavEncoder.h"
#include "Platform/FileDialog.h"
#include "Support/ImGuiTestContext.h"
#include "Support/InspectorFrames.h"

namespace
{
// The square root of one half: a centred sound plays at this level on both sides, and 0.707² +
// 0.707² = 1 keeps its power equal to that of a sound wholly on one side.
constexpr float kDiagonal = 0.70710677f;

class SoundEmiterTest : public AudioSceneTest
{
protected:
    // Sines whose cycles fit a frame exactly, so one frame's RMS is the sine's.
    void SetUp() override
    {
        AudioSceneTest::SetUp();
        // The in-phase sums below need every sample mixed by the frames.
        MixByHand(mAudio->GetSystem());
        // In a frame of 800 samples 480 Hz makes 8 cycles, 600 Hz 10 and 720 Hz 12. The short
        // sounds last 6 frames, while the long one lasts 120 and so outlives the tests that need a
        // steady tone.
        mA = LoadSine("a.wav", 480.0, 0.1);
        mB = LoadSine("b.wav", 600.0, 0.1);
        mC = LoadSine("c.wav", 720.0, 0.1);
        mLong = LoadSine("long.wav", 480.0, 2.0);
    }
    std::string mA, mB, mC, mLong;
};
} // namespace

TEST_F(SoundEmiterTest, MainChannelLevelIsGroupTimesVolumeTimesMasterWithTheMutes)
{
    struct Case
    {
        const char* what;
        float volume;
        int32_t soundType;
        float sfx, music, master;
        bool muteSfx, muteMusic, muteMaster;
        double level;
    };
    // The first case is 0.5 x 0.8 x 0.5 = 0.2. Music takes its own group volume, so 0.5 x 1.0 x
    // 0.5 = 0.25. Type 7 has an SFX volume of 0.5 against a music volume of 1.0, so the result 0.5
    // shows which group was used.
    const std::vector<Case> cases = {
        {"0.5 x SFX 0.8 x master 0.5", 0.5f, 0, 0.8f, 1.0f, 0.5f, false, false, false, 0.2},
        {"SFX muted", 0.5f, 0, 0.8f, 1.0f, 0.5f, true, false, false, 0.0},
        {"music ignores the SFX mute", 0.5f, 1, 0.8f, 1.0f, 0.5f, true, false, false, 0.25},
        {"music muted", 0.5f, 1, 0.8f, 1.0f, 0.5f, false, true, false, 0.0},
        {"SFX ignores the music mute", 0.5f, 0, 0.8f, 1.0f, 0.5f, false, true, false, 0.2},
        {"master mute silences music", 1.0f, 1, 1.0f, 1.0f, 1.0f, false, false, true, 0.0},
        {"any other type is SFX", 1.0f, 7, 0.5f, 1.0f, 1.0f, false, false, false, 0.5},
        {"above 1 is sent as 1", 3.0f, 0, 1.0f, 1.0f, 1.0f, false, false, false, 1.0},
        {"the factory's volume 0", 0.0f, 0, 1.0f, 1.0f, 1.0f, false, false, false, 0.0},
    };
    SoundEmiter* emitter = AddEmitter("Speaker", mLong, 1.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        emitter->volume = c.volume;
        emitter->sound_type = c.soundType;
        mAudio->mSfxVolume = c.sfx;
        mAudio->mMusicVolume = c.music;
        mAudio->mMasterVolume = c.master;
        mAudio->mMuteSfx = c.muteSfx;
        mAudio->mMuteMusic = c.muteMusic;
        mAudio->mMuteMaster = c.muteMaster;
        // Play starts the tone anew for every case; a channel left over from the previous case
        // would add its level to the mix.
        emitter->Play();
        const std::vector<float> out = Frame();
        // A gain of 0.2 gives an RMS of 0.0707, and dividing by the sine's 0.3536 returns the 0.2.
        EXPECT_NEAR(Rms(out, 0) / kSineRms, c.level, 0.01);
        EXPECT_NEAR(Rms(out, 1) / kSineRms, c.level, 0.01);
        EXPECT_FLOAT_EQ(emitter->volume, c.volume) << "the field keeps what was set";
    }
}

TEST_F(SoundEmiterTest, PositionalEmitterIsAttenuatedAndPannedAgainstTheListener)
{
    struct Case
    {
        const char* what;
        glm::vec3 at;
        float minRange, maxRange;
        double left, right;
    };
    // The gain falls linearly from min to max range: at 200 between 100 and 300 it is (300 - 200)
    // / (300 - 100) = 0.5. The near side then gets |dx| / distance and the far side |dy| /
    // distance, so 30 degrees gives 0.866 and 0.5. Straight above or below is the exception: that
    // rule would silence one side, but both get 0.707. Counting depth in the last case would make
    // the distance 538 and the sound silent.
    const std::vector<Case> cases = {
        {"inside min range, to the right", {100, 0, 0}, 100, 300, 0.0, 1.0},
        {"halfway, to the right", {200, 0, 0}, 100, 300, 0.0, 0.5},
        {"at max range", {300, 0, 0}, 100, 300, 0.0, 0.0},
        {"beyond max range", {400, 0, 0}, 100, 300, 0.0, 0.0},
        {"to the left", {-100, 0, 0}, 1000, 2000, 1.0, 0.0},
        {"straight above", {0, 100, 0}, 1000, 2000, kDiagonal, kDiagonal},
        {"straight below", {0, -100, 0}, 1000, 2000, kDiagonal, kDiagonal},
        {"right and up at 30 degrees: near side |dx|", {86.60254f, 50, 0}, 1000, 2000, 0.5, 0.8660254},
        {"left and down at 30 degrees", {-86.60254f, -50, 0}, 1000, 2000, 0.8660254, 0.5},
        {"ranges 0: silent off the spot", {50, 0, 0}, 0, 0, 0.0, 0.0},
        {"ranges 0, on the listener: full and centred", {0, 0, 0}, 0, 0, kDiagonal, kDiagonal},
        {"depth does not count", {200, 0, 500}, 100, 300, 0.0, 0.5},
    };
    AudioListener* listener = AddListener("Ears", {0, 0, 0}, 0, 0);
    // The volume of 0.9 does not appear in the expected levels: inside min range the near side
    // reaches 1.0, because the distance gain takes the place of the volume.
    SoundEmiter* emitter = AddEmitter("Speaker", mLong, 0.9f);
    emitter->positional = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        listener->min_range = c.minRange;
        listener->max_range = c.maxRange;
        emitter->mTransform->SetWorldPosition(c.at);
        emitter->Play();
        const std::vector<float> out = Frame();
        EXPECT_NEAR(Rms(out, 0) / kSineRms, c.left, 0.01);
        EXPECT_NEAR(Rms(out, 1) / kSineRms, c.right, 0.01);
        // With both ranges 0 and the emitter on the listener, the linear formula would be 0 / 0,
        // so the gain is checked for being a number.
        EXPECT_FALSE(std::isnan(emitter->mDistanceGain));
    }

    // The designer's volume is what the file keeps, not the last gain.
    nlohmann::json saved;
    emitter->ToJson(saved);
    // Widening the float 0.9f gives a double slightly different from 0.9, so the expected value is
    // widened the same way.
    EXPECT_DOUBLE_EQ(saved["volume"].get<double>(), double(0.9f));
    EXPECT_FLOAT_EQ(emitter->volume, 0.9f);
}

TEST_F(SoundEmiterTest, PositionalEmitterWithoutAListenerKeepsItsLevelButHonoursTheMutes)
{
    // The volume of 0.5 is expected not to reach the channel: without a listener there is no
    // distance gain to send, and the mix measures 1.0.
    SoundEmiter* emitter = AddEmitter("Speaker", mLong, 0.5f);
    emitter->positional = true;
    emitter->Play();
    EXPECT_NEAR(Rms(Frame(), 0) / kSineRms, 1.0, 0.01) << "a new channel keeps the layer's defaults";
    // Set while the sound plays and without another Play, so the mute has to reach a running
    // channel in the next update.
    mAudio->mMuteMaster = true;
    EXPECT_NEAR(Rms(Frame(), 0), 0.0, 1e-6);
}

TEST_F(SoundEmiterTest, SlowMotionPlaysAtThreeQuartersOfTheRate)
{
    struct Case
    {
        bool slowMotion;
        double hz;
    };
    SoundEmiter* emitter = AddEmitter("Speaker", mLong, 1.0f);
    emitter->Play();
    // Slow motion turns 480 Hz into 480 x 0.75 = 360. The same channel runs through all three
    // cases, so the last one shows that the normal rate comes back. Six frames are 0.1 s, in which
    // one cycle more or less shifts the result by 10 Hz.
    for (const Case& c : std::vector<Case>{{false, 480.0}, {true, 360.0}, {false, 480.0}})
    {
        SCOPED_TRACE(c.slowMotion);
        PhysicSystem::Instance()->mSlowMotion = c.slowMotion;
        const std::vector<float> out = Frames(6);
        EXPECT_NEAR(ZeroCrossingHz(out, 0), c.hz, 10.0);
    }
}

TEST_F(SoundEmiterTest, EchoCopiesHalveUntilTheChainFadesBelowTheFloor)
{
    SoundEmiter* emitter = AddEmitter("Speaker", mLong, 1.0f);
    emitter->echo_effect = true;
    emitter->echo_reducer = 0.5f;
    emitter->time_of_delay = 0.1f;
    emitter->Play();
    std::vector<float> started;
    // 60 frames are one second, time for about ten copies at a delay of 0.1 s; only four start
    // because the next one, at 0.03125, would lie below the floor.
    for (int frame = 0; frame < 60; ++frame)
    {
        Frame();
        // A new copy is recognised by its volume, which works because each one is half as loud as
        // the one before.
        if (!emitter->mEchoCopies.empty() && (started.empty() || started.back() != emitter->mEchoCopies.back().mVolume))
        {
            const EchoCopy& copy = emitter->mEchoCopies.back();
            started.push_back(copy.mVolume);
            EXPECT_TRUE(copy.mSlot->IsPlaying());
            EXPECT_FLOAT_EQ(copy.mSlot->mVolume, copy.mVolume) << "sent to the layer as copy x volume";
        }
    }
    EXPECT_EQ(started, (std::vector<float>{0.5f, 0.25f, 0.125f, 0.0625f}));
    EXPECT_EQ(emitter->mEchoCopies.size(), 4u) << "the long copies still play";
}

TEST_F(SoundEmiterTest, EchoWithoutReducerIsBoundedPerPlay)
{
    // Reducer 0 and no delay: a copy every frame that would never fade.
    SoundEmiter* emitter = AddEmitter("Speaker", mLong, 1.0f);
    emitter->echo_effect = true;
    emitter->time_of_delay = 0.0f;
    for (int play = 0; play < 2; ++play)
    {
        SCOPED_TRACE(play);
        emitter->Play();
        Frames(30);
        // Checked after both plays: the second Play has to start its own chain and stop at the
        // same bound.
        EXPECT_EQ(emitter->mEchoCopiesStarted, SoundEmiter::kMaxEchoCopies);
        // The main slot and the echo copies are all the emitter may hold. A slot that is neither
        // free nor held, such as one left behind by the first play, breaks the sum with the free
        // list.
        const size_t held = 1 + emitter->mEchoCopies.size();
        EXPECT_EQ(mAudio->mFreeSlots.size(), 100u - held) << "the pool is never drained";
        ChannelSlot* other = mAudio->PlaySound(FindResource<Sound>(mA)->Get());
        EXPECT_NE(other, nullptr);
        // The test took this slot from the pool itself, so it must return it or the count in the
        // second round would be one short.
        mAudio->ReleaseChannelSlot(other);
    }
}

TEST_F(SoundEmiterTest, ReverbCopyStartsInTheFirstFramePastTheDelayAndOnlyOneAtATime)
{
    SoundEmiter* emitter = AddEmitter("Speaker", mLong, 1.0f);
    emitter->reverb_effect = true;
    emitter->reverb_reducer = 0.5f;
    emitter->Play();
    // 9 frames are 0.15 s, 10 are 0.1667 s. 7200 samples are whole cycles, so the copy starts in
    // phase with the main sound and the two add up.
    for (int frame = 1; frame <= 9; ++frame)
    {
        const std::vector<float> out = Frame();
        ASSERT_EQ(emitter->mReverbSlot, nullptr) << frame;
        EXPECT_NEAR(Rms(out, 0) / kSineRms, 1.0, 0.01);
    }
    // The update of this tenth frame comes after 7200 mixed samples, which are 72 cycles of 480
    // Hz. Main sound at 1.0 and copy at 0.5 therefore add up to 1.5 from the frame's first sample.
    const std::vector<float> out = Frame();
    ChannelSlot* copy = emitter->mReverbSlot;
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->mVolume, 0.5f);
    EXPECT_NEAR(Rms(out, 0) / kSineRms, 1.5, 0.01);
    // Another half second, three times the delay, in which a second copy would have had time to
    // replace the first.
    for (int frame = 0; frame < 30; ++frame)
    {
        Frame();
        EXPECT_EQ(emitter->mReverbSlot, copy);
    }
    EXPECT_EQ(mAudio->mUsedSlots.size(), 2u);
}

TEST_F(SoundEmiterTest, QueueRunsThroughItsEntriesOnceOrLooped)
{
    struct Case
    {
        bool loop;
        std::vector<std::string> played; // by the sound that held the main slot, in order
        bool activeAfter;
    };
    // The looped case asks for five entries, so it has to pass the end of the queue and carry on
    // with mA and mB.
    const std::vector<Case> cases = {
        {false, {mA, mB, mC}, false},
        {true, {mA, mB, mC, mA, mB}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.loop);
        SoundEmiter* emitter = AddEmitter(c.loop ? "Looped" : "Once", mA, 1.0f);
        emitter->mQueue = {mA, mB, mC};
        emitter->loop_queue = c.loop;
        emitter->PlayAndSetQueue(true);
        std::vector<std::string> played;
        for (int frame = 0; frame < 80 && played.size() < c.played.size(); ++frame)
        {
            // An entry counts as new when it holds the main slot and its name differs from the
            // last one recorded. This suits a queue without equal neighbours; a sound following
            // itself would be counted once.
            if (emitter->GetMainSlot() && (played.empty() || played.back() != emitter->sound_name))
            {
                played.push_back(emitter->sound_name);
                const std::vector<float> out = Frame();
                const double hz = emitter->sound_name == mA ? 480.0 : emitter->sound_name == mB ? 600.0 : 720.0;
                EXPECT_NEAR(ZeroCrossingHz(out, 0), hz, 40.0) << emitter->sound_name; // one frame: +-1 crossing
                // This pass has already mixed its frame for the pitch, so the Frame below is
                // skipped.
                continue;
            }
            Frame();
        }
        EXPECT_EQ(played, c.played);
        if (!c.loop)
        {
            // The loop above ended as soon as the third entry started, so that sound still has to
            // play out.
            ASSERT_TRUE(RunUntilIdle(emitter, 20));
            // One more frame gives a queue that wrongly starts over the chance to show it.
            Frame();
            EXPECT_EQ(emitter->sound_name, mA) << "the first entry is current again";
            EXPECT_EQ(emitter->GetMainSlot(), nullptr) << "but does not play";
        }
        EXPECT_EQ(emitter->mQueueActive, c.activeAfter);
        emitter->Shutdown();
    }
}

TEST_F(SoundEmiterTest, KeysStepTheQueueOnlyWithTwoEntriesAndAnActiveQueue)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> queue;
        bool active;
        std::vector<int> keys;
        std::string current;
    };
    // 19 and 29 are SDL's scancodes for P and Z. From mA, three times P goes mB, mC, mA, and Z
    // steps back past the first entry to mC. The last two cases show that the keys need both a
    // second entry and an active queue.
    const std::vector<Case> cases = {
        {"P: next", {mA, mB, mC}, true, {19}, mB},
        {"P, P, P wraps to the first", {mA, mB, mC}, true, {19, 19, 19}, mA},
        {"Z from the first wraps to the last", {mA, mB, mC}, true, {29}, mC},
        {"P then Z", {mA, mB, mC}, true, {19, 29}, mA},
        {"one entry: keys do nothing", {mA}, true, {19, 29}, mA},
        {"queue not active: keys do nothing", {mA, mB, mC}, false, {19, 29, 29}, mA},
    };
    SoundEmiter* emitter = AddEmitter("Speaker", mA, 1.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        emitter->mQueue = c.queue;
        // The previous case may have left another entry current, so every case starts from mA
        // again.
        emitter->SetSound(mA);
        emitter->PlayAndSetQueue(c.active);
        // These presses mix no samples, so the 0.1 s sounds cannot run out and move the queue by
        // themselves; a change of the current sound comes from the keys.
        for (int key : c.keys)
            PressDuringFrame(key);
        EXPECT_EQ(emitter->sound_name, c.current);
        ASSERT_NE(emitter->GetMainSlot(), nullptr) << "the current entry plays";
    }
}

TEST_F(SoundEmiterTest, EmptyActiveQueueStopsInsteadOfIndexingPastItsEnd)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*step)(SoundEmiter&);
    };
    const std::vector<Case> cases = {
        {"next", [](SoundEmiter& e) { e.NextInQueue(true); }},
        {"previous", [](SoundEmiter& e) { e.PreviousInQueue(); }},
        {"advance once everything ended", [](SoundEmiter& e) { e.AdvanceQueue(); }},
    };
    SoundEmiter* emitter = AddEmitter("Speaker", mA, 1.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        emitter->mQueue.clear();
        emitter->SetSound(mA);
        // The state is forced by hand: an active queue with no entries, where a step has no valid
        // index to go to. Each step must switch the queue off, keep the current sound's name and
        // start nothing.
        emitter->mQueueActive = true;
        c.step(*emitter);
        EXPECT_FALSE(emitter->mQueueActive);
        EXPECT_EQ(emitter->sound_name, mA);
        EXPECT_EQ(emitter->GetMainSlot(), nullptr);
        Frames(3);
        EXPECT_EQ(emitter->GetMainSlot(), nullptr) << "nothing starts later either";
    }
}

TEST_F(SoundEmiterTest, QueueEditsKeepTheCurrentSound)
{
    SoundEmiter* emitter = AddEmitter("Speaker", mA, 1.0f);
    emitter->mQueue = {mA, mB};
    // mB is in the queue already, so only the mC that follows may lengthen it.
    emitter->AddToQueue(mB);
    emitter->AddToQueue(mC);
    EXPECT_EQ(emitter->mQueue, (std::vector<std::string>{mA, mB, mC}));
    emitter->RemoveFromQueue(mA);
    EXPECT_EQ(emitter->mQueue, (std::vector<std::string>{mA, mB, mC})) << "the current sound stays";
    emitter->RemoveFromQueue(mB);
    // Removing a name that the queue does not hold changes nothing.
    emitter->RemoveFromQueue("./data/Sounds/none.wav");
    EXPECT_EQ(emitter->mQueue, (std::vector<std::string>{mA, mC}));
}

TEST_F(SoundEmiterTest, JsonWritesWhatIsSetAndReadsTheQueueRule)
{
    struct Case
    {
        const char* what;
        nlohmann::json in;
        std::vector<std::string> queue;
        std::string soundName;
        bool hasSound;
    };
    const std::string def = SoundEmiter::kDefaultSound;
    // "CurrentSound" sets the current sound and looks it up, and it fills the queue only when
    // "queue_sounds" is absent or empty. "sound_name" alone gives just the name, with no sound
    // behind it. In the third case mC is current although the queue does not list it. A path that
    // is not loaded still enters the queue, but mSound stays null.
    const std::vector<Case> cases = {
        {"current sound only: the queue holds it", {{"sound_name", mB}, {"CurrentSound", mB}}, {mB}, mB, true},
        {"neither key: empty queue", {{"sound_name", mB}}, {}, mB, false},
        {"queue wins over the current sound", {{"CurrentSound", mC}, {"queue_sounds", {mA, mB}}}, {mA, mB}, mC, true},
        {"an empty queue takes the current sound", {{"CurrentSound", mA}, {"queue_sounds", nlohmann::json::array()}},
         {mA}, mA, true},
        {"no sound_name keeps the default", nlohmann::json::object(), {}, def, false},
        {"a sound that is not loaded", {{"CurrentSound", "./data/Sounds/none.wav"}}, {"./data/Sounds/none.wav"},
         "./data/Sounds/none.wav", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SoundEmiter emitter;
        emitter.FromJson(c.in);
        EXPECT_EQ(emitter.mQueue, c.queue);
        EXPECT_EQ(emitter.sound_name, c.soundName);
        EXPECT_EQ(emitter.mSound != nullptr, c.hasSound);

        nlohmann::json out;
        emitter.ToJson(out);
        // The two keys follow different rules: the current sound is written when one is loaded,
        // the queue when it has entries. For the path that is not loaded, the queue alone carries
        // it through the round trip.
        EXPECT_EQ(out.contains("CurrentSound"), c.hasSound);
        EXPECT_EQ(out.contains("queue_sounds"), !c.queue.empty());
        SoundEmiter back;
        back.FromJson(out);
        EXPECT_EQ(back.mQueue, c.queue) << "written and read back";
    }

    SoundEmiter full;
    // The fractions used here are exact in binary, so a float field returns the same double and
    // 0.25 can be compared without a tolerance.
    full.FromJson({{"sound_name", mA},
                   {"volume", 0.25},
                   {"positional", true},
                   {"echo_effect", true},
                   {"time_of_delay", 0.5},
                   {"echo_reducer", 0.75},
                   {"reverb_effect", true},
                   {"reverb_reducer", 0.125},
                   {"loop_queue", true},
                   {"sound_type", 1}});
    // The group index follows sound_type while reading; code that sets sound_type directly, as the
    // clone test does, has to set the index too.
    EXPECT_EQ(full.mGroupIndex, 1);
    nlohmann::json out;
    full.ToJson(out);
    for (const char* key : {"sound_name", "volume", "positional", "echo_effect", "time_of_delay", "echo_reducer",
                            "reverb_effect", "reverb_reducer", "loop_queue", "sound_type", "name", "enabled", "mUID"})
        EXPECT_TRUE(out.contains(key)) << key;
    EXPECT_EQ(out["volume"], 0.25);
    EXPECT_EQ(out["sound_type"], 1);
    full.sound_type = 5;
    full.ToJson(out);
    EXPECT_EQ(out["sound_type"], 0) << "any group but music is written as SFX";
    // A value of the wrong type is not replaced by a default: the JSON library's exception reaches
    // the caller.
    EXPECT_THROW(full.FromJson({{"volume", "loud"}}), nlohmann::json::exception);
}

TEST_F(SoundEmiterTest, CloneOfAMusicEmitterIsAnSfxEmitterWithoutEchoDelay)
{
    SoundEmiter* music = AddEmitter("Music", mA, 0.75f);
    music->sound_type = 1;
    music->mGroupIndex = 1;
    music->time_of_delay = 0.3f;
    music->echo_effect = music->reverb_effect = music->positional = music->loop_queue = true;
    music->echo_reducer = 0.4f;
    music->reverb_reducer = 0.6f;
    music->mQueue = {mA, mB};
    // The original holds a slot when it is cloned, which gives the check for an empty slot in the
    // clone its meaning.
    music->Play();
    // The clone belongs to the caller and is attached to no object, so the pointer here has to
    // delete it.
    std::unique_ptr<IComp> made(music->CloneComponent());
    auto* clone = dynamic_cast<SoundEmiter*>(made.get());
    ASSERT_NE(clone, nullptr);
    // These four are what the clone does not take over: the type and its group go back to SFX, the
    // delay to 0, and the playing slot stays with the original.
    EXPECT_EQ(clone->sound_type, 0);
    EXPECT_EQ(clone->mGroupIndex, 0);
    EXPECT_EQ(clone->time_of_delay, 0.0f);
    EXPECT_EQ(clone->GetMainSlot(), nullptr);
    EXPECT_EQ(clone->sound_name, mA);
    EXPECT_EQ(clone->mSound, FindResource<Sound>(mA));
    EXPECT_EQ(clone->volume, 0.75f);
    EXPECT_TRUE(clone->echo_effect && clone->reverb_effect && clone->positional && clone->loop_queue);
    EXPECT_EQ(clone->echo_reducer, 0.4f);
    EXPECT_EQ(clone->reverb_reducer, 0.6f);
    EXPECT_EQ(clone->mQueue, (std::vector<std::string>{mA, mB}));
}

TEST_F(SoundEmiterTest, AnEmitterNeverTouchesASlotThePoolTookBack)
{
    // The first emitter's blip ends after its own test in a frame; the reclaim takes the slot and
    // the next play hands the very slot to the second emitter.
    // The second is updated first, so a level the first sent would be the one heard.
    SoundEmiter* second = AddEmitter("Second", mLong, 0.9f);
    SoundEmiter* first = AddEmitter("First", mA, 0.2f);
    first->Play();
    Frame();
    // Reads the field itself, because GetMainSlot is under test here: it must return null once the
    // slot belongs to another emitter, even if the field still points there.
    ChannelSlot* shared = first->mMainSlot;
    ASSERT_NE(shared, nullptr);
    std::vector<float> rest(2 * 4800);
    // The blip has 4800 samples and Frame used 800, so another 4800 surely end it. They are pulled
    // without the manager's update, which leaves the first emitter unaware that its sound is over.
    mAudio->GetSystem()->mixOutputForTest(rest.data(), 4800); // the blip is over
    mAudio->ReclaimEndedSlots();
    second->Play();
    ASSERT_EQ(second->mMainSlot, shared);
    EXPECT_EQ(first->GetMainSlot(), nullptr);

    for (int frame = 0; frame < 10; ++frame)
    {
        const std::vector<float> out = Frame();
        ASSERT_TRUE(second->GetMainSlot() && second->GetMainSlot()->IsPlaying());
        // The volumes 0.9 and 0.2 tell the emitters apart: a level sent by the first one would
        // pull the mix away from 0.9.
        EXPECT_NEAR(Rms(out, 0) / kSineRms, 0.9, 0.01) << frame;
    }
    first->Play(); // releases nothing of the second's
    EXPECT_NE(first->GetMainSlot(), shared);
    Frame();
    EXPECT_TRUE(shared->IsPlaying());
    EXPECT_EQ(second->GetMainSlot(), shared);
}

TEST_F(SoundEmiterTest, ShutdownGivesBackEverySlotItHeld)
{
    SoundEmiter* emitter = AddEmitter("Speaker", mLong, 1.0f);
    emitter->echo_effect = emitter->reverb_effect = true;
    emitter->time_of_delay = 0.05f;
    emitter->echo_reducer = 0.5f;
    emitter->Play();
    // 12 frames are 0.2 s: past the tenth frame, in which the reverb copy starts, and past several
    // echo delays of 0.05 s. Main, reverb and echo slots are then all held together.
    Frames(12);
    ASSERT_NE(emitter->mReverbSlot, nullptr);
    ASSERT_FALSE(emitter->mEchoCopies.empty());
    // Clearing the scene in TearDown shuts this emitter down again, so a second call has to be
    // harmless.
    emitter->Shutdown();
    EXPECT_EQ(mAudio->mFreeSlots.size(), 100u);
    EXPECT_EQ(emitter->mSound, nullptr);
    EXPECT_TRUE(emitter->mQueue.empty());
    EXPECT_LT(Rms(Frame(), 0), 1e-6) << "nothing plays on";
}

TEST_F(SoundEmiterTest, DumpResourceNamesTheCurrentSoundOnce)
{
    SoundEmiter* emitter = AddEmitter("Speaker", mA, 1.0f);
    // Called twice, yet the list must name the sound once. The emitter below has a path that is
    // not loaded, so it adds no name.
    emitter->OnDumpResource(nullptr);
    emitter->OnDumpResource(nullptr);
    SoundEmiter none;
    none.SetSound("./data/Sounds/none.wav");
    none.OnDumpResource(nullptr);
    EXPECT_EQ(ResourceManager::Instance()->UsedResources(), std::vector<std::string>{mA});
}

TEST_F(SoundEmiterTest, AddSoundTakesFilesInsideTheDataFolderOnly)
{
    mDir.Write("data/metadata/x.wav", "");
    struct Case
    {
        std::string chosen;
        std::string path; // empty: refused
    };
    // The result is relative to the data folder and has its ".." resolved. A folder named data
    // elsewhere does not count, so looking for "data/" in the path would not be enough, and the
    // data folder itself is not a file to load.
    const std::vector<Case> cases = {
        {mDir.Root() + "/data/Sounds/a.wav", "./data/Sounds/a.wav"},
        {mDir.Root() + "/data/metadata/x.wav", "./data/metadata/x.wav"},
        {"data/Sounds/../Sounds/b.wav", "./data/Sounds/b.wav"},
        {mDir.Root() + "/elsewhere/data/Sounds/a.wav", ""},
        {mDir.Root() + "/data", ""},
        {"/tmp/a.wav", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(SoundEmiter::DataRelativePath(c.chosen), c.path);
    }

    mDir.Write("data/metadata/tone.wav", WavEncoder::Sine(480.0, 0.1));
    EXPECT_TRUE(SoundEmiter::AddSoundFile(mDir.Root() + "/data/metadata/tone.wav"));
    EXPECT_NE(FindResource<Sound>("./data/metadata/tone.wav"), nullptr);
    EXPECT_FALSE(SoundEmiter::AddSoundFile(mDir.Root() + "/../outside.wav"));
    // Lying inside the data folder is not sufficient either: a level's path is refused.
    EXPECT_FALSE(SoundEmiter::AddSoundFile(mDir.Root() + "/data/Levels/Default.lvl"));
}

TEST_F(SoundEmiterTest, InspectorShowsTheEffectSettingsOnlyWhenTheirEffectIsOn)
{
    ImGuiContext* context = MakeImGuiContext();
    SoundEmiter* emitter = AddEmitter("Speaker", mA, 0.5f);
    struct Case
    {
        bool echo, reverb;
        int extraRows;
    };
    float plainHeight = 0.0f;
    // The case without effects must stay first, since the others are measured against its height.
    // Echo adds two rows, for its delay and reducer, and reverb adds one for its reducer.
    for (const Case& c : std::vector<Case>{{false, false, 0}, {true, false, 2}, {false, true, 1}, {true, true, 3}})
    {
        SCOPED_TRACE(c.extraRows);
        emitter->echo_effect = c.echo;
        emitter->reverb_effect = c.reverb;
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        EXPECT_FALSE(emitter->Edit()) << "nothing was touched";
        // Inside the window the cursor's position after Edit shows how far down the widgets reach;
        // dividing the growth by the height of a row gives the number of rows added.
        const float height = ImGui::GetCursorPosY();
        const float row = ImGui::GetFrameHeightWithSpacing();
        ImGui::End();
        ImGui::EndFrame();
        if (c.extraRows == 0)
            plainHeight = height;
        EXPECT_NEAR(height - plainHeight, c.extraRows * row, 0.5f);
        EXPECT_EQ(emitter->volume, 0.5f);
        // AddEmitter changed only the current sound to mA; the queue still holds the default
        // entry, and drawing the inspector must not alter it.
        EXPECT_EQ(emitter->mQueue, std::vector<std::string>{SoundEmiter::kDefaultSound});
    }
    ImGui::DestroyContext(context);
}

TEST_F(SoundEmiterTest, AddSoundButtonLoadsTheChosenFileFromTheDataFolder)
{
    // A stand-in for the system's file chooser that answers what "answer" holds.
    mDir.Write("bin/chooser", "#!/bin/sh\ncat \"$(dirname \"$0\")/answer\"\n");
    chmod((mDir.Root() + "/bin/chooser").c_str(), 0755);
    FileDialog::SetChooser(mDir.Root() + "/bin/chooser");
    // Both files have the same content, so only the folder can decide which of them is accepted.
    mDir.Write("data/metadata/tone.wav", WavEncoder::Sine(480.0, 0.1));
    mDir.Write("elsewhere/tone.wav", WavEncoder::Sine(480.0, 0.1));
    struct Case
    {
        std::string chosen;
        std::string loaded; // empty: refused
    };
    const std::vector<Case> cases = {
        {mDir.Root() + "/data/metadata/tone.wav", "./data/metadata/tone.wav"},
        {mDir.Root() + "/elsewhere/tone.wav", ""},
    };
    SoundEmiter* emitter = AddEmitter("Speaker", mA, 1.0f);
    InspectorFrames frames([emitter] { return emitter->Edit(); });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        const size_t soundsBefore = ResourceManager::Instance()->Resources(kSoundResource).size();
        mDir.Write("bin/answer", c.chosen + "\n");
        // Draws the window once before the click, so ImGui knows where it lies when the mouse
        // arrives. Press and release then need a frame each, because a button fires when the mouse
        // is released over it.
        frames.Frame();
        // "Add Sound" is the inspector's first widget, at the window's top left.
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(20, 36);
        io.MouseDown[0] = true;
        frames.Frame();
        io.MouseDown[0] = false;
        frames.Frame();
        // Moves the mouse off the window, so the next case begins with nothing hovered.
        io.MousePos = ImVec2(-1, -1);
        const size_t soundsAfter = ResourceManager::Instance()->Resources(kSoundResource).size();
        if (c.loaded.empty())
        {
            // A refused file must leave nothing behind, so the number of loaded sounds is compared
            // and not just one name looked up.
            EXPECT_EQ(soundsAfter, soundsBefore);
        }
        else
        {
            EXPECT_NE(FindResource<Sound>(c.loaded), nullptr);
        }
        EXPECT_EQ(emitter->sound_name, mA) << "the emitter itself does not change";
    }
    // The chooser is set by a static call and the script lies in this test's temporary folder, so
    // the setting must not outlast the test.
    FileDialog::SetChooser("zenity");
}
