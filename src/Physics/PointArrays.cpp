/*
 * Turns a list of (x, y, z, value) points into JSON and back, splitting it into one flat position
 * array and one parallel value array. Write stores the count beside the arrays, and Read takes the
 * smaller of that count and what the arrays hold. Both use the same count key, so saved data loads
 * only while that text stays unchanged.
 */
#include "Physics/PointArrays.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "Engine/Console.h"

namespace
{
constexpr const char* kCountKey = "Total Points: ";
}

void PointArrays::Write(nlohmann::json& j, const std::vector<glm::vec4>& points, const char* valueKey)
{
    j[kCountKey] = static_cast<uint64_t>(points.size());
    nlohmann::json positions = nlohmann::json::array();
    nlohmann::json values = nlohmann::json::array();
    // Points (1, 2, 0, 5) and (3, 4, 0, 6) give positions [1, 2, 0, 3, 4, 0] and values [5, 6].
    for (const glm::vec4& point : points)
    {
        positions.push_back(static_cast<double>(point.x));
        positions.push_back(static_cast<double>(point.y));
        positions.push_back(static_cast<double>(point.z));
        values.push_back(static_cast<double>(point.w));
    }
    j["Points"] = {{"Point", positions}, {valueKey, values}};
}

bool PointArrays::Read(const nlohmann::json& j, const char* valueKey, const std::string& component,
                       std::vector<glm::vec4>& out)
{
    if (!j.is_object())
        return false;
    auto total = j.find(kCountKey);
    if (total == j.end())
        return false;
    // Cleared only once the count is found; a count of 0 or less then gives an empty list and
    // true.
    out.clear();
    const int64_t wanted = total->get<int64_t>();
    auto points = j.find("Points");
    if (wanted <= 0 || points == j.end() || !points->is_object())
        return true;
    // Static because the lambda below returns a reference to it.
    static const nlohmann::json kEmpty = nlohmann::json::array();
    auto array = [&](const char* key) -> const nlohmann::json& {
        auto it = points->find(key);
        return it != points->end() && it->is_array() ? *it : kEmpty;
    };
    const nlohmann::json& positions = array("Point");
    const nlohmann::json& values = array(valueKey);
    // A count above what the arrays hold reads only the points they hold.
    const int64_t held = std::min(static_cast<int64_t>(positions.size() / 3), static_cast<int64_t>(values.size()));
    // With 4 announced, 7 position numbers and 3 values, held is min(7 / 3, 3) = 2, so 2 points
    // are read.
    const int64_t count = std::min(wanted, held);
    if (count < wanted)
        Console::Instance()->Print("%s: %lld points announced, %lld read\n", component.c_str(),
                                   static_cast<long long>(wanted), static_cast<long long>(count));
    for (int64_t k = 0; k < count; ++k)
        out.emplace_back(positions[3 * k].get<float>(), positions[3 * k + 1].get<float>(),
                         positions[3 * k + 2].get<float>(), values[k].get<float>());
    return true;
}
