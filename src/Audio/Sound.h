#pragma once
#include <string>

namespace FMOD
{
class Sound;
}

// The payload of a sound resource: the FMOD sound made from the file. The sound belongs to the
// FMOD system, which frees it when it is released; the sound importer releases it earlier on unload.
class Sound
{
public:
    static std::string StaticTypeName() { return "Sound"; }

    FMOD::Sound* mSound = nullptr; // null until created
    std::string mPath;             // empty until created
};
