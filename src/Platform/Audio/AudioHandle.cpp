/*
 * Packs a kind, a system slot, an index and a serial into one pointer-sized value, and keeps the
 * locked table that maps slots to live engines. A handle is decoded first and then looked up. A
 * found engine comes back as a shared pointer, so it stays alive for the caller even if it is
 * unregistered meanwhile.
 */
#include "Platform/Audio/AudioHandle.h"

#include <array>
#include <atomic>
#include <mutex>

namespace
{
// Bit layout of a handle: kind (2 bits), system slot (6), index (20), serial (36).
constexpr int kKindBits = 2;
constexpr int kSystemBits = 6;
constexpr int kIndexBits = 20;
constexpr int kSystemShift = kKindBits;
constexpr int kIndexShift = kSystemShift + kSystemBits;
constexpr int kSerialShift = kIndexShift + kIndexBits;
constexpr uint64_t kSerialMask = (uint64_t(1) << (64 - kSerialShift)) - 1;

// Decode uses these maxima as bit masks, so they have to match the field widths.
static_assert((1u << kSystemBits) == AudioHandle::kMaxSystems);
static_assert(AudioHandle::kMaxIndex == (1u << kIndexBits) - 1);

struct SystemEntry
{
    uint64_t serial = 0;
    std::shared_ptr<AudioEngine> engine;
};

std::mutex gTableLock;
std::array<SystemEntry, AudioHandle::kMaxSystems> gSystems;
std::atomic<uint64_t> gNextSerial{1};
} // namespace

uint64_t AudioHandle::NextSerial()
{
    // Wraps only after 2^36 handles; 0 is never handed out.
    uint64_t serial = gNextSerial.fetch_add(1, std::memory_order_relaxed) & kSerialMask;
    return serial ? serial : gNextSerial.fetch_add(1, std::memory_order_relaxed) & kSerialMask;
}

const void* AudioHandle::Encode(const Parts& parts)
{
    // Nothing is range-checked here: a system or index too wide for its field would spill into the
    // next one. Kind 3, system 3, index 5 and serial 7 give 3 + 12 + 1280 + 7 * 2^28, or
    // 0x7000050F.
    uint64_t value = uint64_t(parts.kind) | (uint64_t(parts.system) << kSystemShift) |
                     (uint64_t(parts.index) << kIndexShift) | ((parts.serial & kSerialMask) << kSerialShift);
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(value));
}

bool AudioHandle::Decode(const void* handle, Kind kind, Parts& out)
{
    const uint64_t value = reinterpret_cast<uintptr_t>(handle);
    // Null carries kind 0, which no Kind uses, so it stops here.
    if ((value & ((1u << kKindBits) - 1)) != kind)
        return false;
    out.kind = kind;
    out.system = uint32_t(value >> kSystemShift) & (kMaxSystems - 1);
    out.index = uint32_t(value >> kIndexShift) & kMaxIndex;
    out.serial = value >> kSerialShift;
    return out.serial != 0;
}

const void* AudioHandle::RegisterSystem(const std::shared_ptr<AudioEngine>& engine)
{
    std::lock_guard<std::mutex> lock(gTableLock);
    for (uint32_t slot = 0; slot < kMaxSystems; ++slot)
    {
        if (gSystems[slot].engine)
            continue;
        gSystems[slot] = {NextSerial(), engine};
        return Encode({kSystem, slot, 0, gSystems[slot].serial});
    }
    return nullptr;
}

std::shared_ptr<AudioEngine> AudioHandle::FindSystem(const void* handle, Kind kind, Parts& parts)
{
    if (!Decode(handle, kind, parts))
        return nullptr;
    std::lock_guard<std::mutex> lock(gTableLock);
    const SystemEntry& entry = gSystems[parts.system];
    // Sound and channel serials are checked by their system; a system's own serial here.
    if (kind == kSystem && entry.serial != parts.serial)
        return nullptr;
    // Null when the slot holds no system.
    return entry.engine;
}

std::shared_ptr<AudioEngine> AudioHandle::UnregisterSystem(const void* systemHandle)
{
    Parts parts;
    if (!Decode(systemHandle, kSystem, parts))
        return nullptr;
    std::lock_guard<std::mutex> lock(gTableLock);
    SystemEntry& entry = gSystems[parts.system];
    if (!entry.engine || entry.serial != parts.serial)
        return nullptr;
    // Handed to the caller, so if this is the last reference, the engine is shut down after the
    // table lock is released.
    std::shared_ptr<AudioEngine> engine = std::move(entry.engine);
    entry = {};
    return engine;
}
