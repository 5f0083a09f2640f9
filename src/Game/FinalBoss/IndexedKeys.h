#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

// Reading the boss fight's numbered entries ("phase0", "turret_wave3", ...): a count key and
// the entries prefix + decimal index. Only keys the object holds are visited, so a count read
// from a bad file (a -1 becomes 4294967295) costs nothing.
class IndexedKeys
{
public:
    using Entry = std::pair<uint32_t, const nlohmann::json*>;

    // The unsigned count under the key, 0 when absent; a value that is not a number is reported
    // (naming the owner) and read as 0.
    static uint32_t ReadCount(const nlohmann::json& j, const char* key, const char* owner);
    // The entries prefix + i with i below the count, by ascending i.
    static std::vector<Entry> Collect(const nlohmann::json& j, const char* prefix, uint32_t count);
    // "Position" [x, y, z] of an entry; missing or non-numeric numbers read as 0 with one console
    // line naming the key, so the entry keeps its place.
    static glm::vec3 ReadPosition(const nlohmann::json& entry, const char* key, uint32_t index, const char* owner);
    // {"Position": [x, y, z]} with the numbers widened to double.
    static nlohmann::json WritePosition(const glm::vec3& position);
};
