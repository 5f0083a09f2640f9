#pragma once
#include <cstdint>
#include <string>
#include <vector>

// 16-bit PCM wav files, for the data generators and the tests that need real sound files.
class WavEncoder
{
public:
    // The bytes of a wav holding the interleaved samples.
    static std::string Encode(const std::vector<int16_t>& interleaved, int rate, int channels);
    // A sine of amplitude 0..1, the same on every channel; fadeOut ramps it down to silence.
    static std::string Sine(double frequency, double seconds, int rate = 48000, int channels = 1,
                            double amplitude = 0.5, bool fadeOut = false);
};
