#pragma once
#include <cstdint>

// Result codes, flags and opaque types of the engine's audio layer. The game was written against
// FMOD Core's calls; this layer keeps those names and argument lists and does the work itself.

enum FMOD_RESULT
{
    FMOD_OK = 0,
    FMOD_ERR_CHANNEL_ALLOC,  // every voice is busy
    FMOD_ERR_FILE_NOTFOUND,  // the sound file does not open
    FMOD_ERR_FORMAT,         // the file is not a wav or mp3 that decodes, or holds no audio
    FMOD_ERR_INITIALIZED,    // init called twice
    FMOD_ERR_INVALID_HANDLE, // released, stopped or ended object, or not one of ours
    FMOD_ERR_INVALID_PARAM,
    FMOD_ERR_UNINITIALIZED,  // the system was not initialised
};

typedef unsigned int FMOD_MODE;
typedef unsigned int FMOD_INITFLAGS;

constexpr FMOD_MODE FMOD_DEFAULT = 0x00000000;     // plays once, 2D
constexpr FMOD_MODE FMOD_LOOP_NORMAL = 0x00000002; // loops until the loop count runs out
constexpr FMOD_MODE FMOD_2D = 0x00000008;          // no 3D positioning (this layer has none)

constexpr FMOD_INITFLAGS FMOD_INIT_NORMAL = 0x00000000;

// Never defined: createSound takes no extra information, callers pass null.
struct FMOD_CREATESOUNDEXINFO;

namespace FMOD
{
class System;
class Sound;
class ChannelControl;
class Channel;
class ChannelGroup; // only the master group exists: callers pass null
} // namespace FMOD
