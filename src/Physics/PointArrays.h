#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

// The point lists that splines and paths save: "Total Points: " and "Points", which holds one flat
// array "Point" of x, y, z per point and one array of a value per point under a key of its own.
// Points pass as (x, y, z, value).
class PointArrays
{
public:
    static void Write(nlohmann::json& j, const std::vector<glm::vec4>& points, const char* valueKey);
    // False, changing nothing, without "Total Points: ". Otherwise out holds the points announced,
    // as far as both arrays hold them (one console line naming the component when they hold fewer).
    // A value of the wrong type throws the JSON library's error.
    static bool Read(const nlohmann::json& j, const char* valueKey, const std::string& component,
                     std::vector<glm::vec4>& out);
};
