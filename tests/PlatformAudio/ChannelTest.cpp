/*
 * Checks what a playing channel does to the mixed output: loudness, pitch, pausing, length,
 * looping, speaker levels and the refusal of stale handles. The tests mostly start a generated
 * sine, change one setting on its channel, mix a known number of frames and compare RMS, pitch,
 * samples or duration with values worked out from the sine. Voices in one system add up in the
 * mix, so the table tests stop each voice, or let it end, before starting the next.
 */
#include <cmath>

#include "AudioTestSupport.h"

namespace
{
// A sine's RMS is its amplitude over the square root of two, here about 0.354.
constexpr double kSineRms = 0.5 / M_SQRT2; // of the amplitude-0.5 sines the tests write

using ChannelTest = AudioFixture;

TEST_F(ChannelTest, VolumeAndFrequencySetLoudnessAndPitch)
{
    struct Case
    {
        float volume;
        float frequency;
        double rms;
        double pitch;
    };
    // The expected pitch is 440 scaled by frequency / 48000, so 36000 gives 440 * 0.75 = 330. A
    // pitch of 0 marks the silent row, which has no zero crossings to measure.
    const std::vector<Case> cases = {
        {1.0f, 48000, kSineRms, 440},
        {0.5f, 48000, kSineRms * 0.5, 440},
        {0.0f, 48000, 0.0, 0},
        {1.0f, 36000, kSineRms, 330},
        {0.25f, 24000, kSineRms * 0.25, 220},
        {1.0f, 96000, kSineRms, 880},
    };
    // Looping is needed to fill the measured second: at 96000 the one-second file is used up after
    // 24000 of the 48000 output frames. Its 440 whole cycles make the loop join smooth.
    FMOD::Sound* sine = CreateSine("a440.wav", 440, 1.0, FMOD_LOOP_NORMAL | FMOD_2D);
    for (const Case& c : cases)
    {
        FMOD::Channel* channel = Play(sine);
        ASSERT_EQ(channel->setVolume(c.volume), FMOD_OK);
        ASSERT_EQ(channel->setFrequency(c.frequency), FMOD_OK);
        const std::vector<float> out = Mix(48000);
        for (int side : {0, 1})
        {
            EXPECT_NEAR(Rms(out, side), c.rms, 0.002) << c.volume << " " << c.frequency;
            if (c.pitch > 0)
            {
                EXPECT_NEAR(ZeroCrossingHz(out, side), c.pitch, 2.0) << c.frequency;
            }
        }
        // A voice left looping would add its signal to the next case's mix.
        EXPECT_EQ(channel->stop(), FMOD_OK);
    }
}

TEST_F(ChannelTest, PauseHoldsThePosition)
{
    FMOD::Sound* sine = CreateSine("a440.wav", 440, 1.0, FMOD_LOOP_NORMAL | FMOD_2D);
    // The file's sample at a given frame, counted from the start of the sine at phase zero.
    auto expected = [](int frame) { return 0.5 * std::sin(2.0 * M_PI * 440.0 * frame / 48000.0); };

    FMOD::Channel* channel = Play(sine);
    Mix(1000);
    ASSERT_EQ(channel->setPaused(true), FMOD_OK);
    const std::vector<float> paused = Mix(5000);
    // Exactly zero, not merely near it: a paused voice adds nothing to the mix.
    EXPECT_EQ(Rms(paused, 0), 0.0);
    bool playing = false;
    EXPECT_EQ(channel->isPlaying(&playing), FMOD_OK);
    EXPECT_TRUE(playing) << "a paused voice still plays";

    ASSERT_EQ(channel->setPaused(false), FMOD_OK);
    const std::vector<float> resumed = Mix(1000);
    // Sample i is compared with source frame 1000 + i: the 1000 frames before the pause count and
    // the 5000 mixed during it don't. Index 2 * i picks the left side.
    for (int i = 0; i < 1000; i += 37)
        ASSERT_NEAR(resumed[2 * i], expected(1000 + i), 1e-3) << i;

    // Started paused: silent until unpaused, then from the first sample.
    channel->stop();
    channel = Play(sine, true);
    EXPECT_EQ(Rms(Mix(2000), 0), 0.0);
    channel->setPaused(false);
    const std::vector<float> fresh = Mix(500);
    for (int i = 0; i < 500; i += 23)
        ASSERT_NEAR(fresh[2 * i], expected(i), 1e-3) << i;
}

TEST_F(ChannelTest, FrequencySetsHowLongAOneShotLasts)
{
    struct Case
    {
        float frequency;
        int frames;
    };
    // 4800 frames of a 48 kHz file: 3/4 speed lasts 4/3 as long, double speed half.
    const std::vector<Case> cases = {{48000, 4800}, {36000, 6400}, {96000, 2400}, {44100, 5224}};
    FMOD::Sound* shortSine = CreateSine("short.wav", 440, 0.1);
    for (const Case& c : cases)
    {
        FMOD::Channel* channel = Play(shortSine);
        ASSERT_EQ(channel->setFrequency(c.frequency), FMOD_OK);
        // Steps of 8 frames can overshoot the end by up to 7, which the tolerance of 8 covers. At
        // 44100 the length is 4800 * 48000 / 44100, about 5224.
        EXPECT_NEAR(FramesUntilEnd(channel, 20000, 8), c.frames, 8) << c.frequency;
        bool playing = true;
        // A one-shot that has run out loses its handle, so the query fails, yet it still writes
        // false to its output.
        EXPECT_EQ(channel->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
        EXPECT_FALSE(playing);
    }
    EXPECT_EQ(Play(shortSine)->setFrequency(-1.0f), FMOD_ERR_INVALID_PARAM);
}

TEST_F(ChannelTest, LoopCountDecidesThePasses)
{
    struct Case
    {
        FMOD_MODE mode;
        int loopCount; // -2: left as the mode sets it
        int passes;    // 0: still playing after ten
    };
    // A loop count of n means n repeats after the first pass, so 2 gives 3 passes and 0 gives 1.
    // With -1 the sound loops without end, as it does when a looping mode is left alone.
    const std::vector<Case> cases = {
        {FMOD_LOOP_NORMAL | FMOD_2D, -2, 0},
        {FMOD_LOOP_NORMAL | FMOD_2D, -1, 0},
        {FMOD_LOOP_NORMAL | FMOD_2D, 0, 1},
        {FMOD_LOOP_NORMAL | FMOD_2D, 2, 3},
        {FMOD_DEFAULT, -2, 1},
    };
    // Frames in one pass of the 0.05 s files: 0.05 * 48000.
    constexpr int kPass = 2400;
    FMOD::Sound* looped = CreateSine("loop.wav", 440, 0.05, FMOD_LOOP_NORMAL | FMOD_2D);
    FMOD::Sound* once = CreateSine("once.wav", 440, 0.05, FMOD_DEFAULT);
    for (const Case& c : cases)
    {
        FMOD::Channel* channel = Play(c.mode == FMOD_DEFAULT ? once : looped);
        if (c.loopCount != -2)
        {
            ASSERT_EQ(channel->setLoopCount(c.loopCount), FMOD_OK);
        }
        const int frames = FramesUntilEnd(channel, 10 * kPass, 8);
        // An endless voice is still playing when FramesUntilEnd reaches its limit, so ten passes,
        // 24000 frames, stand for "did not stop".
        const int expected = c.passes == 0 ? 10 * kPass : c.passes * kPass;
        EXPECT_NEAR(frames, expected, 8) << c.loopCount;
        channel->stop();
    }

    // The game's case: made looping, told mid-pass to stop at the end of this pass.
    FMOD::Channel* channel = Play(looped);
    // After 4900 frames the voice is 100 frames into its third pass, so 2300 should remain once
    // the loop count is 0.
    Mix(2 * kPass + 100);
    ASSERT_EQ(channel->setLoopCount(0), FMOD_OK);
    EXPECT_NEAR(FramesUntilEnd(channel, 10 * kPass, 8), kPass - 100, 8);
    EXPECT_EQ(Play(looped)->setLoopCount(-2), FMOD_ERR_INVALID_PARAM);
}

TEST_F(ChannelTest, MixLevelsPlaceTheSoundWithoutClipping)
{
    struct Case
    {
        std::vector<float> levels; // FL FR C LFE SL SR BL BR
        double left;               // output RMS relative to the source's
        double right;
    };
    const float h = 0.70710677f;
    // The centre reaches each side at h, as the centre-only row shows. With left, right and centre
    // at 1 a side would sum to about 1.707, and the expected 1 means that sum is scaled down.
    const std::vector<Case> cases = {
        {{1, 0, 0, 0, 0, 0, 0, 0}, 1, 0},
        {{0, 1, 0, 0, 0, 0, 0, 0}, 0, 1},
        {{h, h, 0, 0, 0, 0, 0, 0}, h, h},
        {{1, 1, 1, 0, 0, 0, 0, 0}, 1, 1}, // centre folded in, scaled back to full scale
        {{0, 0, 1, 0, 0, 0, 0, 0}, h, h},
        {{1, 1, 0, 1, 1, 1, 1, 1}, 1, 1}, // no LFE, surround or back speakers here
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    };
    FMOD::Sound* sine = CreateSine("a440.wav", 440, 1.0, FMOD_LOOP_NORMAL | FMOD_2D);
    for (const Case& c : cases)
    {
        FMOD::Channel* channel = Play(sine);
        const std::vector<float>& l = c.levels;
        ASSERT_EQ(channel->setMixLevelsOutput(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]), FMOD_OK);
        // 4800 frames hold exactly 44 cycles of 440 Hz, so no partial cycle skews the RMS.
        const std::vector<float> out = Mix(4800);
        EXPECT_NEAR(Rms(out, 0) / kSineRms, c.left, 0.01) << l[0] << "," << l[1] << "," << l[2];
        EXPECT_NEAR(Rms(out, 1) / kSineRms, c.right, 0.01) << l[0] << "," << l[1] << "," << l[2];
        channel->stop();
    }

    // A loud source with centre 1 keeps its shape instead of hitting the rails.
    FMOD::Sound* loud = CreateSine("loud.wav", 440, 1.0, FMOD_LOOP_NORMAL | FMOD_2D, 48000, 0.9);
    FMOD::Channel* channel = Play(loud);
    channel->setMixLevelsOutput(1, 1, 1, 0, 0, 0, 0, 0);
    const std::vector<float> out = Mix(4800);
    // Unscaled, the peak would be about 0.9 * 1.707 = 1.54. The peak check alone could miss a
    // flattened wave, so the RMS must also match a true sine of amplitude 0.9, about 0.636.
    float peak = 0;
    for (float v : out)
        peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.9f, 0.01f);
    EXPECT_NEAR(Rms(out, 0), 0.9 / M_SQRT2, 0.005);
}

TEST_F(ChannelTest, StaleHandlesFailWithoutTouchingTheirSuccessor)
{
    FMOD::Sound* sine = CreateSine("a440.wav", 440, 1.0, FMOD_LOOP_NORMAL | FMOD_2D);
    FMOD::Sound* shortSine = CreateSine("short.wav", 440, 0.01);

    // The flag starts true to prove that the failing query clears it. The values passed would
    // mute, pause, slow or stop a voice, so a call that reached the successor would show in the
    // checks made on it afterwards.
    auto expectStale = [](FMOD::Channel* channel, const char* why) {
        bool playing = true;
        EXPECT_EQ(channel->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE) << why;
        EXPECT_FALSE(playing) << why;
        EXPECT_EQ(channel->setVolume(0.0f), FMOD_ERR_INVALID_HANDLE) << why;
        EXPECT_EQ(channel->setPaused(true), FMOD_ERR_INVALID_HANDLE) << why;
        EXPECT_EQ(channel->setFrequency(1000.0f), FMOD_ERR_INVALID_HANDLE) << why;
        EXPECT_EQ(channel->setLoopCount(0), FMOD_ERR_INVALID_HANDLE) << why;
        EXPECT_EQ(channel->setMixLevelsOutput(0, 0, 0, 0, 0, 0, 0, 0), FMOD_ERR_INVALID_HANDLE) << why;
        EXPECT_EQ(channel->stop(), FMOD_ERR_INVALID_HANDLE) << why;
    };

    FMOD::Channel* stopped = Play(sine);
    ASSERT_EQ(stopped->stop(), FMOD_OK);
    // The next voice takes the freed place; the old handle must not reach it.
    FMOD::Channel* successor = Play(sine);
    // Handles must differ even when the voice's place is reused, or the old one would control the
    // new sound.
    ASSERT_NE(successor, stopped);
    expectStale(stopped, "stopped");
    bool playing = false;
    EXPECT_EQ(successor->isPlaying(&playing), FMOD_OK);
    EXPECT_TRUE(playing);
    EXPECT_NEAR(Rms(Mix(4800), 0), kSineRms, 0.002) << "the successor kept its volume and state";
    successor->stop();

    FMOD::Channel* ended = Play(shortSine);
    // The short sine lasts 480 frames, so 1000 take it past its end with no call to stop.
    Mix(1000);
    Play(sine);
    expectStale(ended, "ended");

    // Releasing a sound stops what plays it and makes the sound handle stale too.
    FMOD::Channel* orphan = Play(shortSine);
    // Nothing was mixed since orphan started, so it is still playing when its sound goes.
    ASSERT_EQ(shortSine->release(), FMOD_OK);
    expectStale(orphan, "sound released");
    EXPECT_EQ(shortSine->release(), FMOD_ERR_INVALID_HANDLE);
    // Starts non-null so that the null check below proves playSound clears the output on failure.
    FMOD::Channel* none = reinterpret_cast<FMOD::Channel*>(1);
    EXPECT_EQ(mSystem->playSound(shortSine, nullptr, false, &none), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(none, nullptr);

    // Things that were never handles.
    int notAHandle = 0;
    expectStale(reinterpret_cast<FMOD::Channel*>(&notAHandle), "an address");
    // This sound is still live, so a valid handle of the wrong kind must be refused as well.
    expectStale(reinterpret_cast<FMOD::Channel*>(sine), "a sound");
}
} // namespace
