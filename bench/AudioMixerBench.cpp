/*
 * Measures the mixer alone: one looping sine file is written, opened as a sound and started on
 * every voice before timing begins, and the loop then only pulls output blocks.
 */
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

#include "Platform/Audio/Fmod.h"
#include "Platform/Audio/WavEncoder.h"
#include "Support/TempDataDir.h"

namespace
{
// Cost of mixing one second of output (in device-sized blocks) with state.range(0) voices, half
// of them resampled (36000 Hz) as in slow motion.
void MixOneSecond(benchmark::State& state)
{
    TempDataDir dir;
    dir.Write("data/loop.wav", WavEncoder::Sine(440.0, 2.0, 48000, 1, 3000.0 / 32767.0));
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
        // With one voice only index 0 exists and keeps the file's own 48000 Hz, so that case has
        // no slowed voice; 16 voices give eight of each rate.
        channel->setFrequency(i % 2 ? 36000.0f : 48000.0f);
        channel->setMixLevelsOutput(1, 1, 1, 0, 0, 0, 0, 0);
    }
    std::vector<float> block(2 * 1024);
    for (auto _ : state)
    {
        // 1024 does not divide 48000, so this makes 47 calls and mixes 48128 frames, slightly over
        // a second.
        for (int frames = 0; frames < 48000; frames += 1024)
            system->mixOutputForTest(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetLabel("per second of audio");
    system->release();
}
BENCHMARK(MixOneSecond)->Arg(1)->Arg(16)->Arg(100)->Unit(benchmark::kMicrosecond);
} // namespace
