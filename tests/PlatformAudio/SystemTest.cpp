/*
 * Checks the audio system from creation to release, then the sound it produces. The life cycle
 * test walks through the error codes for calls made too early, twice or on dead handles. Two tests
 * run in real time against SDL drivers chosen through environment variables, which have to be set
 * before the system starts. The last one uses the fixture, pulls blocks from the mixer directly
 * and compares them frame by frame with a computed sine, so it does not depend on the clock.
 */
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>
#include <string>

#include "AudioTestSupport.h"
#include "Support/Wait.h"

namespace
{
using namespace std::chrono_literals;

TEST(System, LifeCycleAndItsErrors)
{
    TempDataDir dir;
    dir.Write("data/a.wav", SineWav(440, 0.1));
    EXPECT_EQ(FMOD_System_Create(nullptr), FMOD_ERR_INVALID_PARAM);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
    ASSERT_NE(system, nullptr);

    FMOD::Sound* sound = nullptr;
    // Between creation and init() the handle is valid but unusable, which gives a different error
    // from the one a released handle gives.
    EXPECT_EQ(system->createSound("./data/a.wav", FMOD_DEFAULT, nullptr, &sound), FMOD_ERR_UNINITIALIZED);
    EXPECT_EQ(system->update(), FMOD_ERR_UNINITIALIZED);
    // A refused init() leaves the system uninitialised, so the valid call that follows still
    // succeeds.
    EXPECT_EQ(system->init(0, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INVALID_PARAM);
    ASSERT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    // The second init() is refused without harming the running system, as the next update() shows.
    EXPECT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INITIALIZED);
    EXPECT_EQ(system->update(), FMOD_OK);
    ASSERT_EQ(system->createSound("./data/a.wav", FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &sound), FMOD_OK);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(sound, nullptr, false, &channel), FMOD_OK);
    EXPECT_EQ(system->playSound(sound, nullptr, false, nullptr), FMOD_OK) << "the channel is optional";

    // A sound belongs to its system.
    FMOD::System* other = nullptr;
    ASSERT_EQ(FMOD_System_Create(&other), FMOD_OK);
    ASSERT_EQ(other->init(4, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    FMOD::Channel* foreign = nullptr;
    EXPECT_EQ(other->playSound(sound, nullptr, false, &foreign), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(other->release(), FMOD_OK);

    // After release every handle of the system is dead, the system's own included.
    ASSERT_EQ(system->release(), FMOD_OK);
    // Starts as true so that the check below proves that isPlaying() writes false even when it
    // returns an error.
    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    EXPECT_FALSE(playing);
    EXPECT_EQ(sound->release(), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(system->update(), FMOD_ERR_INVALID_HANDLE);
    FMOD::Channel* none = nullptr;
    EXPECT_EQ(system->playSound(sound, nullptr, false, &none), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(system->release(), FMOD_ERR_INVALID_HANDLE);

    // A new system in the freed slot does not answer to the old handles.
    FMOD::System* next = nullptr;
    ASSERT_EQ(FMOD_System_Create(&next), FMOD_OK);
    ASSERT_EQ(next->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    EXPECT_EQ(system->update(), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(channel->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(next->release(), FMOD_OK);
}

// With SDL's dummy driver the device pulls the mixer; with no driver at all update() does, by
// the clock. Either way a 0.1 s sound has ended a moment later and a looping one plays on.
TEST(System, VoicesRunInRealTimeWithAndWithoutADevice)
{
    for (const char* driver : {"dummy", "no-such-driver"})
    {
        // Set before the system starts, so that its device is opened with this driver.
        ScopedEnv env("SDL_AUDIODRIVER", driver);
        TempDataDir dir;
        dir.Write("data/short.wav", SineWav(440, 0.1));
        const auto [system, once] = StartWithSound("./data/short.wav", FMOD_DEFAULT);
        ASSERT_TRUE(system && once) << driver;
        FMOD::Sound* looped = nullptr;
        ASSERT_EQ(system->createSound("./data/short.wav", FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &looped), FMOD_OK);
        FMOD::Channel* shortChannel = nullptr;
        FMOD::Channel* loopChannel = nullptr;
        ASSERT_EQ(system->playSound(once, nullptr, false, &shortChannel), FMOD_OK);
        ASSERT_EQ(system->playSound(looped, nullptr, false, &loopChannel), FMOD_OK);

        bool playing = true;
        // The loop has to call update(), since without a device nothing else moves the mixer on.
        // The result of isPlaying() is ignored and only the flag it writes ends the wait.
        EXPECT_TRUE(Wait::PollUntil(
            [&] {
                std::this_thread::sleep_for(5ms);
                system->update();
                shortChannel->isPlaying(&playing);
                return !playing;
            },
            std::string("the end of the short sound with the driver ") + driver));
        // The flag is false after the wait, so the looping channel has to set it back to true.
        EXPECT_EQ(loopChannel->isPlaying(&playing), FMOD_OK) << driver;
        EXPECT_TRUE(playing) << driver;
        EXPECT_EQ(system->release(), FMOD_OK);
    }
}

// SDL's disk driver writes what the device is fed to a file: the sine must be in it.
TEST(System, RealDeviceOutputHoldsTheSound)
{
    TempDataDir dir;
    const std::string outFile = dir.Root() + "/device.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", outFile.c_str());
    dir.Write("data/a440.wav", SineWav(440, 0.5));

    // The path uses backslashes although the file was written with forward slashes, so this also
    // checks that separators are converted.
    const auto [system, sound] = StartWithSound(".\\data\\a440.wav", FMOD_DEFAULT);
    ASSERT_TRUE(system && sound);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(sound, nullptr, false, &channel), FMOD_OK);
    channel->setVolume(0.5f);
    bool playing = true;
    // No update() here: the device alone has to pull the sound through to its end.
    EXPECT_TRUE(Wait::PollUntil(
        [&] {
            channel->isPlaying(&playing);
            return !playing;
        },
        "the end of the sound on the disk driver's device"));
    // The system is released before the file is read, so that the reading does not compete with a
    // device still writing.
    ASSERT_EQ(system->release(), FMOD_OK);

    // The device was opened for 48 kHz stereo float, which the disk driver takes as it is.
    std::ifstream in(outFile, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The division drops a trailing partial float, and the copy below then takes whole samples
    // only.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    // Half a second at 48 kHz is 24000 frames, with two floats to a frame.
    ASSERT_GE(samples.size(), size_t(2 * 24000));
    // The device may write silence before the sound starts. The search steps over frames whose
    // left sample is exactly zero, so the measured window begins at the sine.
    size_t first = 0;
    while (first < samples.size() / 2 && samples[2 * first] == 0.0f)
        ++first;
    ASSERT_LT(first + 24000, samples.size() / 2) << "the file holds the start of the sound";
    // At volume 0.5 the sine peaks at 0.25, and a sine's RMS is its peak over the square root of
    // two, about 0.177. Level is measured on the left channel and pitch on the right, so both have
    // to carry the sound.
    EXPECT_NEAR(Rms(samples, 0, first, first + 24000), 0.25 / M_SQRT2, 0.005);
    EXPECT_NEAR(ZeroCrossingHz(samples, 1, first, first + 24000), 440, 3);
}

using SystemMix = AudioFixture;

TEST_F(SystemMix, HundredVoicesMixWithoutDropouts)
{
    constexpr double kAmplitude = 0.004; // 100 of them stay below full scale
    // One second holds 440 whole periods in 48000 frames, so the loop joins without a step and the
    // expected value can be computed from the frame number modulo 48000.
    FMOD::Sound* sine = CreateSine("quiet.wav", 440, 1.0, FMOD_LOOP_NORMAL | FMOD_2D, 48000, kAmplitude);
    std::vector<FMOD::Channel*> channels;
    for (int i = 0; i < 100; ++i)
        channels.push_back(Play(sine));
    FMOD::Channel* extra = nullptr;
    // The hundred voices use up the channels. One more is refused rather than taking over a
    // playing one, and the output pointer stays null.
    EXPECT_EQ(mSystem->playSound(sine, nullptr, false, &extra), FMOD_ERR_CHANNEL_ALLOC);
    EXPECT_EQ(extra, nullptr);

    // Two seconds in device-sized blocks: every frame is the sum of all hundred.
    int bad = 0;
    // The integer division gives 93 blocks, or 95232 frames. That is enough to cross the loop
    // point, which falls inside block 46 at i = 896.
    for (int block = 0; block < 2 * 48000 / 1024; ++block)
    {
        const std::vector<float> out = Mix(1024);
        for (int i = 0; i < 1024; ++i)
        {
            const int frame = (block * 1024 + i) % 48000;
            // One voice is rounded to a 16-bit step before the sum is formed. Rounding can shift a
            // voice by half a step, and a hundred equal voices add that up to about 0.0015, well
            // above the 1e-4 tolerance, so an unrounded sine would not match.
            const double expected = 100 * std::round(kAmplitude * std::sin(2 * M_PI * 440 * frame / 48000.0) * 32767) / 32767;
            if (std::fabs(out[2 * i] - expected) > 1e-4 || std::fabs(out[2 * i + 1] - expected) > 1e-4)
                ++bad;
        }
    }
    EXPECT_EQ(bad, 0);
    for (FMOD::Channel* channel : channels)
    {
        bool playing = false;
        EXPECT_EQ(channel->isPlaying(&playing), FMOD_OK);
        EXPECT_TRUE(playing);
    }
    // Stopping any one voice, here from the middle, makes room for a new one at once.
    channels[37]->stop();
    EXPECT_EQ(mSystem->playSound(sine, nullptr, false, &extra), FMOD_OK);
}
} // namespace
