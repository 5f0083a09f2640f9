#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Audio/Fmod.h"
#include "Support/AudioSignal.h"
#include "Support/TempDataDir.h"

// Writes a 16-bit PCM wav holding a sine of the given amplitude (0..1) and length.
std::string SineWav(double frequency, double seconds, int rate = 48000, int channels = 1, double amplitude = 0.5);


// A system initialised with voices voices and one sound from path, or nulls after a failed check.
struct SystemAndSound
{
    FMOD::System* system = nullptr;
    FMOD::Sound* sound = nullptr;
};
SystemAndSound StartWithSound(const char* path, FMOD_MODE mode, int voices = 100);

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();

private:
    std::string mName;
    std::string mOld;
    bool mHadOld = false;
};

// A system of 100 voices in a temporary data folder, driven through the test seam.
class AudioFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the wav below data/Sounds/ and creates its sound.
    FMOD::Sound* CreateSine(const std::string& name, double frequency, double seconds, FMOD_MODE mode = FMOD_DEFAULT,
                            int rate = 48000, double amplitude = 0.5);
    FMOD::Channel* Play(FMOD::Sound* sound, bool paused = false);
    std::vector<float> Mix(int frames);
    // Mixes in steps of step frames until the channel stops playing; the frames it took.
    int FramesUntilEnd(FMOD::Channel* channel, int limit, int step = 16);

    TempDataDir mDir;
    FMOD::System* mSystem = nullptr;
};
