/*
 * Each overload stores a value under "Data" and its kind code under "Type", the pair
 * PropertyBag::FromJson needs to choose a kind when the record is loaded.
 */
#include "Core/Property.h"

#include <nlohmann/json.hpp>

void WritePropertyRecord(nlohmann::json& j, int value)
{
    j["Data"] = value;
    j["Type"] = PropertyKind::kInt;
}

void WritePropertyRecord(nlohmann::json& j, float value)
{
    j["Data"] = static_cast<double>(value);
    j["Type"] = PropertyKind::kFloat;
}

void WritePropertyRecord(nlohmann::json& j, const std::string& value)
{
    j["Data"] = value;
    j["Type"] = PropertyKind::kString;
}

void WritePropertyRecord(nlohmann::json& j, bool value)
{
    j["Data"] = value;
    j["Type"] = PropertyKind::kBool;
}
