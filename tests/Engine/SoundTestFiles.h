#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Audio/Fmod.h"

// A 16-bit mono PCM wav at 48 kHz holding a square wave of about 1 kHz at half scale.
inline std::string SquareWav(double seconds)
{
    const uint32_t rate = 48000;
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::string wav;
    auto put = [&wav](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    wav += "RIFF";
    put(36 + frames * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i)
        put(static_cast<uint16_t>((i / 24) % 2 ? 16000 : -16000), 2);
    return wav;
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
