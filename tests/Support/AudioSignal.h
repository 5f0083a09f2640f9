#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Measures on interleaved stereo float output of the audio layer's mix.

// Root mean square of one channel (0 left, 1 right), frames [from, to).
double Rms(const std::vector<float>& stereo, int channel, size_t from = 0, size_t to = SIZE_MAX);
// Pitch of one channel from its zero crossings, at 48 kHz.
double ZeroCrossingHz(const std::vector<float>& stereo, int channel, size_t from = 0, size_t to = SIZE_MAX);
