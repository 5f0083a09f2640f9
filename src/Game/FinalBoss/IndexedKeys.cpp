/*
 * Turns numbered JSON keys into an ordered list of entries and converts positions to and from
 * JSON. Callers read the count first, pass it to Collect as an upper bound and then read each
 * entry returned. Malformed values are skipped or read as 0, so loading goes on.
 */
#include "Game/FinalBoss/IndexedKeys.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Engine/Console.h"

uint32_t IndexedKeys::ReadCount(const nlohmann::json& j, const char* key, const char* owner)
{
    if (!j.is_object())
        return 0;
    auto it = j.find(key);
    if (it == j.end())
        return 0;
    if (!it->is_number())
    {
        Console::Instance()->Print("%s: \"%s\" is not a number; read as 0.\n", owner, key);
        return 0;
    }
    // Going through a signed integer wraps a negative float the way a negative integer wraps, and
    // it cuts off a fraction: 2.9 reads as 2.
    if (it->is_number_float())
        return static_cast<uint32_t>(static_cast<int64_t>(it->get<double>()));
    return it->get<uint32_t>();
}

// The returned pointers lead into j, so they are usable while j lives unchanged.
std::vector<IndexedKeys::Entry> IndexedKeys::Collect(const nlohmann::json& j, const char* prefix, uint32_t count)
{
    std::vector<Entry> entries;
    if (!j.is_object() || count == 0)
        return entries;
    const std::string_view start(prefix);
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        const std::string& key = it.key();
        if (key.size() <= start.size() || key.compare(0, start.size(), start) != 0)
            continue;
        const char* first = key.data() + start.size();
        const char* last = key.data() + key.size();
        // Decimal digits only, without a sign or leading zeros ("phase01" is not entry 1).
        if (*first == '0' && last - first > 1)
            continue;
        uint32_t index = 0;
        auto [end, error] = std::from_chars(first, last, index);
        // The end test rejects "phase1x"; a number too large for uint32_t comes back as an error.
        if (error != std::errc() || end != last || *first == '-' || *first == '+')
            continue;
        if (index < count)
            entries.emplace_back(index, &it.value());
    }
    // Object keys are visited in text order, where "phase10" precedes "phase2".
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
    return entries;
}

glm::vec3 IndexedKeys::ReadPosition(const nlohmann::json& entry, const char* key, uint32_t index, const char* owner)
{
    glm::vec3 position(0.0f);
    const nlohmann::json* numbers = nullptr;
    if (entry.is_object())
        if (auto it = entry.find("Position"); it != entry.end() && it->is_array())
            numbers = &*it;
    // [4, "a", 7] gives (4, 0, 7) and one message; numbers after the third are ignored.
    bool complete = numbers && numbers->size() >= 3;
    for (int axis = 0; numbers && axis < 3 && axis < static_cast<int>(numbers->size()); ++axis)
    {
        const nlohmann::json& number = (*numbers)[axis];
        if (number.is_number())
            position[axis] = number.get<float>();
        else
            complete = false;
    }
    if (!complete)
        Console::Instance()->Print("%s: \"%s%u\" has no \"Position\" of three numbers; the missing ones read as 0.\n",
                                   owner, key, index);
    return position;
}

nlohmann::json IndexedKeys::WritePosition(const glm::vec3& position)
{
    return {{"Position", {static_cast<double>(position.x), static_cast<double>(position.y), static_cast<double>(position.z)}}};
}
