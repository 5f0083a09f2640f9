#pragma once
#include <cstdint>
#include <memory>

class AudioEngine;

// System, Sound and Channel pointers handed to callers are handles, never addresses: a kind tag,
// the slot of their system, an index within it and a serial taken from one process-wide counter.
// A serial is never reused, so a handle whose object ended, was stopped or released (or whose
// system slot now holds another system) matches nothing and every call on it fails cleanly.
class AudioHandle
{
public:
    enum Kind : uint32_t
    {
        kSystem = 1,
        kSound = 2,
        kChannel = 3,
    };
    static constexpr uint32_t kMaxSystems = 64;
    static constexpr uint32_t kMaxIndex = (1u << 20) - 1;

    struct Parts
    {
        Kind kind = kSystem;
        uint32_t system = 0; // slot in the system table
        uint32_t index = 0;  // voice or sound slot within the system; 0 for a system
        uint64_t serial = 0;
    };

    static uint64_t NextSerial();
    static const void* Encode(const Parts& parts);
    // False for anything that is not a handle of this kind (null, real addresses, other kinds).
    static bool Decode(const void* handle, Kind kind, Parts& out);

    // The table of live systems. Register returns the system's handle, or null when it is full.
    static const void* RegisterSystem(const std::shared_ptr<AudioEngine>& engine);
    // The engine behind a handle of any kind (its system slot and, for a system, its serial).
    static std::shared_ptr<AudioEngine> FindSystem(const void* handle, Kind kind, Parts& parts);
    // Takes the system out of the table: later calls on its handles fail. Null when not live.
    static std::shared_ptr<AudioEngine> UnregisterSystem(const void* systemHandle);
};
