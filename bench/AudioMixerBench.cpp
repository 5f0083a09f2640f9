#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

#include "Platform/Audio/Fmod.h"
#include "Support/TempDataDir.h"

namespace
{
std::string SineWav(double seconds)
{
    const uint32_t frames = uint32_t(seconds * 48000);
    std::string out(44 + frames * 2, '\0');
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    out.replace(0, 4, "RIFF");
    put(4, 36 + frames * 2, 4);
    out.replace(8, 8, "WAVEfmt ");
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, 1, 2);
    put(24, 48000, 4);
    put(28, 96000, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    out.replace(36, 4, "data");
    put(40, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i)
        put(44 + 2 * i, uint16_t(int16_t(3000 * std::sin(2 * M_PI * 440 * i / 48000.0))), 2);
    return out;
}

// Cost of mixing one second of output (in device-sized blocks) with state.range(0) voices, half
// of them resampled (36000 Hz) as in slow motion.
void MixOneSecond(benchmark::State& state)
{
    TempDataDir dir;
    dir.Write("data/loop.wav", SineWav(2.0));
    FMOD::System* system = nullptr;
    FMOD_System_Create(&system);
    system->init(100, FMOD_INIT_NORMAL, nullptr);
    FMOD::Sound* sound = nullptr;
    system->createSound("./data/loop.wav", FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &sound);
    for (int i = 0; i < state.range(0); ++i)
    {
        FMOD::Channel* channel = nullptr;
        system->playSound(sound, nullptr, false, &channel);
        channel->setVolume(0.01f);
        channel->setFrequency(i % 2 ? 36000.0f : 48000.0f);
        channel->setMixLevelsOutput(1, 1, 1, 0, 0, 0, 0, 0);
    }
    std::vector<float> block(2 * 1024);
    for (auto _ : state)
    {
        for (int frames = 0; frames < 48000; frames += 1024)
            system->mixOutputForTest(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetLabel("per second of audio");
    system->release();
}
BENCHMARK(MixOneSecond)->Arg(1)->Arg(16)->Arg(100)->Unit(benchmark::kMicrosecond);
} // namespace
