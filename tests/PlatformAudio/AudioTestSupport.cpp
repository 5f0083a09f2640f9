/*
 * Builds the sound system, the sine files and the output buffers that the audio tests work with.
 * The fixture's SetUp creates a system and mixes zero frames, after which time advances as the
 * tests call Mix. CreateSine writes a wav and loads it, Play starts it, and Mix or FramesUntilEnd
 * pulls the output that the tests measure. TearDown releases the system.
 */
#include "AudioTestSupport.h"

#include <cmath>
#include <cstdlib>

#include "Platform/Audio/WavEncoder.h"

std::string SineWav(double frequency, double seconds, int rate, int channels, double amplitude)
{
    return WavEncoder::Sine(frequency, seconds, rate, channels, amplitude);
}

SystemAndSound StartWithSound(const char* path, FMOD_MODE mode, int voices)
{
    SystemAndSound out;
    EXPECT_EQ(FMOD_System_Create(&out.system), FMOD_OK);
    // A failed EXPECT doesn't leave the function, so the null system has to be caught before init
    // is called on it.
    if (!out.system)
        return out;
    EXPECT_EQ(out.system->init(voices, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    EXPECT_EQ(out.system->createSound(path, mode, nullptr, &out.sound), FMOD_OK) << path;
    return out;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : mName(name)
{
    if (const char* old = std::getenv(name))
    {
        // Copied because setenv may invalidate the pointer from getenv. The flag tells a variable
        // set to an empty string from one that was unset.
        mOld = old;
        mHadOld = true;
    }
    ::setenv(name, value, 1);
}

ScopedEnv::~ScopedEnv()
{
    if (mHadOld)
        ::setenv(mName.c_str(), mOld.c_str(), 1);
    else
        ::unsetenv(mName.c_str());
}

void AudioFixture::SetUp()
{
    ASSERT_EQ(FMOD_System_Create(&mSystem), FMOD_OK);
    ASSERT_EQ(mSystem->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    // The hand clock from the start: a device callback between a start and the first Mix would
    // move the voices on by itself.
    float none[2] = {};
    ASSERT_EQ(mSystem->mixOutputForTest(none, 0), FMOD_OK);
}

void AudioFixture::TearDown()
{
    // gtest runs TearDown even when an ASSERT in SetUp failed, so the system may still be null
    // here.
    if (mSystem)
    {
        EXPECT_EQ(mSystem->release(), FMOD_OK);
    }
}

FMOD::Sound* AudioFixture::CreateSine(const std::string& name, double frequency, double seconds, FMOD_MODE mode,
                                      int rate, double amplitude)
{
    mDir.Write("data/Sounds/" + name, SineWav(frequency, seconds, rate, 1, amplitude));
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(mSystem->createSound(("./data/Sounds/" + name).c_str(), mode, nullptr, &sound), FMOD_OK);
    return sound;
}

FMOD::Channel* AudioFixture::Play(FMOD::Sound* sound, bool paused)
{
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(mSystem->playSound(sound, nullptr, paused, &channel), FMOD_OK);
    return channel;
}

std::vector<float> AudioFixture::Mix(int frames)
{
    // Two interleaved floats per frame, left then right: 4800 frames need 9600 floats.
    std::vector<float> out(2 * size_t(frames));
    EXPECT_EQ(mSystem->mixOutputForTest(out.data(), frames), FMOD_OK);
    return out;
}

int AudioFixture::FramesUntilEnd(FMOD::Channel* channel, int limit, int step)
{
    int frames = 0;
    bool playing = true;
    // The state is read only between steps, so the result is a multiple of step and can pass the
    // true end, or limit, by up to step - 1 frames.
    while (frames < limit && channel->isPlaying(&playing) == FMOD_OK && playing)
    {
        Mix(step);
        frames += step;
    }
    return frames;
}
