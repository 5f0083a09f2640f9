#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Audio/Fmod.h"
#include "Platform/Audio/WavEncoder.h"

// A 16-bit mono PCM wav at 48 kHz holding a square wave of about 1 kHz at half scale.
inline std::string SquareWav(double seconds)
{
    const uint32_t frames = static_cast<uint32_t>(seconds * 48000);
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = (i / 24) % 2 ? 16000 : -16000;
    return WavEncoder::Encode(samples, 48000, 1);
}

// Puts the mix on the hand clock: from here on only the test's own mixes move the sounds on. A
// device callback between a start and the first mix would otherwise play part of a short sound
// (or all of it) by itself.
inline void MixByHand(FMOD::System* system)
{
    float none[2] = {};
    system->mixOutputForTest(none, 0);
}

// Loudest sample of frames of the system's mix (interleaved stereo).
inline float MixPeak(FMOD::System* system, int frames)
{
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    if (system->mixOutputForTest(out.data(), frames) != FMOD_OK)
        return -1.0f;
    float peak = 0.0f;
    for (float v : out)
        peak = std::max(peak, v < 0 ? -v : v);
    return peak;
}
