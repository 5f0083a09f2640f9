/*
 * Computes the level and pitch of one channel of interleaved stereo, where frame i sits at 2 * i +
 * channel; an empty range gives 0.
 */
#include "Support/AudioSignal.h"

#include <algorithm>
#include <cmath>

double Rms(const std::vector<float>& stereo, int channel, size_t from, size_t to)
{
    to = std::min(to, stereo.size() / 2);
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(stereo[2 * i + channel]) * stereo[2 * i + channel];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

double ZeroCrossingHz(const std::vector<float>& stereo, int channel, size_t from, size_t to)
{
    to = std::min(to, stereo.size() / 2);
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((stereo[2 * (i - 1) + channel] < 0) != (stereo[2 * i + channel] < 0))
            ++crossings;
    // A cycle crosses zero twice: 880 crossings in 48000 frames give 440 Hz.
    return to > from ? crossings / 2.0 / (double(to - from) / 48000.0) : 0.0;
}
