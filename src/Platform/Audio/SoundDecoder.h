#pragma once
#include <string>
#include <vector>

#include "Platform/Audio/FmodTypes.h"

// A whole sound in memory in the mixer's format: interleaved stereo float at kMixRate.
struct DecodedSound
{
    static constexpr int kMixRate = 48000;
    std::vector<float> samples; // 2 per frame
    size_t frames = 0;
    int nativeRate = kMixRate;  // the file's own rate: its default playback frequency
};

// Decodes wav (through SDL) and mp3 (through libmpg123) files, told apart by their content.
// Safe to call from several threads at once; touches no mixer state.
class SoundDecoder
{
public:
    // FMOD_OK with out filled; otherwise an error code and one console line naming the file.
    static FMOD_RESULT DecodeFile(const std::string& path, DecodedSound& out);
    // The same for a file's bytes already in memory; name is only used in the console line.
    static FMOD_RESULT DecodeBytes(const std::string& bytes, const std::string& name, DecodedSound& out);
};
