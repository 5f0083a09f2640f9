/*
 * Builds wav files in memory: Sine computes the samples, and Encode puts the header in front of
 * them, with Put writing each number lowest byte first.
 */
#include "Platform/Audio/WavEncoder.h"

#include <cmath>

namespace
{
void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
} // namespace

std::string WavEncoder::Encode(const std::vector<int16_t>& interleaved, int rate, int channels)
{
    const uint32_t dataBytes = uint32_t(interleaved.size()) * 2;
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, uint32_t(channels), 2);
    Put(out, uint32_t(rate), 4);
    // Bytes per second: 48000 Hz in stereo gives 192000.
    Put(out, uint32_t(rate * channels * 2), 4);
    Put(out, uint32_t(channels * 2), 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataBytes, 4);
    for (int16_t sample : interleaved)
        Put(out, uint16_t(sample), 2);
    return out;
}

std::string WavEncoder::Sine(double frequency, double seconds, int rate, int channels, double amplitude, bool fadeOut)
{
    const uint32_t frames = uint32_t(std::lround(seconds * rate));
    std::vector<int16_t> samples;
    samples.reserve(size_t(frames) * size_t(channels));
    for (uint32_t i = 0; i < frames; ++i)
    {
        // The ramp stops one step above zero: 4 frames get gains 1, 0.75, 0.5 and 0.25.
        const double gain = fadeOut ? 1.0 - double(i) / frames : 1.0;
        const double v = gain * amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        for (int c = 0; c < channels; ++c)
            samples.push_back(int16_t(std::lround(v * 32767.0)));
    }
    return Encode(samples, rate, channels);
}
