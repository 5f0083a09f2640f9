/*
 * Turns file text into a JSON document and back, and narrows JSON numbers to 32-bit fields.
 * Reading parses with exceptions off and reports bad text on the console. Both integer readers
 * work in 64 bits through one shared range check, so a field changes only after its value is known
 * to fit.
 */
#include "Platform/JsonFile.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Engine/Console.h"
#include "Platform/FileSystem.h"

bool JsonFile::Read(const std::string& path, nlohmann::json& out)
{
    std::string text;
    if (!FileSystem::ReadFile(path, text))
        return false;
    return Parse(text, path, out);
}

bool JsonFile::Parse(const std::string& text, const std::string& name, nlohmann::json& out)
{
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded())
    {
        // A discarded value is no usable document, so the caller gets null instead; whatever out
        // held before is gone.
        out = nullptr;
        Console::Instance()->Print("%s is not valid JSON: using defaults\n", name.c_str());
        return false;
    }
    return true;
}

namespace
{
// The value as a whole number, or false when it has none that fits in [low, high].
bool WholeNumber(const nlohmann::json& value, int64_t low, int64_t high, int64_t& out)
{
    if (value.is_boolean())
    {
        out = value.get<bool>() ? 1 : 0;
        return true;
    }
    // Tested before is_number_integer, which is true for unsigned values as well. The comparison
    // with high stays unsigned: 2^64 - 1 cast first would become -1 and pass for an int32_t.
    if (value.is_number_unsigned())
    {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(high))
            return false;
        out = static_cast<int64_t>(u);
        return out >= low;
    }
    if (value.is_number_integer())
    {
        out = value.get<int64_t>();
        return out >= low && out <= high;
    }
    if (value.is_number_float())
    {
        // Compared as doubles before any conversion: casting an out-of-range double is undefined.
        const double d = std::trunc(value.get<double>());
        // Cut first, so 2147483647.9 still fits an int32_t and -0.5 counts as 0 for a uint32_t.
        // The negated test also refuses NaN.
        if (!(d >= static_cast<double>(low) && d <= static_cast<double>(high)))
            return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    throw nlohmann::json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(), &value);
}

void ReportRange(const nlohmann::json& value, const std::string& where, long long kept)
{
    Console::Instance()->Print("%s: %s is out of range, keeping %lld\n", where.c_str(), value.dump().c_str(), kept);
}
} // namespace

bool JsonFile::ReadInt32(const nlohmann::json& value, int32_t& field, const std::string& where)
{
    int64_t v = 0;
    if (!WholeNumber(value, INT32_MIN, INT32_MAX, v))
    {
        ReportRange(value, where, field);
        return false;
    }
    field = static_cast<int32_t>(v);
    return true;
}

bool JsonFile::ReadUInt32(const nlohmann::json& value, uint32_t& field, const std::string& where)
{
    int64_t v = 0;
    if (!WholeNumber(value, 0, UINT32_MAX, v))
    {
        ReportRange(value, where, field);
        return false;
    }
    field = static_cast<uint32_t>(v);
    return true;
}

std::string JsonFile::Dump(const nlohmann::json& value)
{
    // Without the replace handler, dump throws on invalid UTF-8.
    return value.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool JsonFile::Write(const std::string& path, const nlohmann::json& value)
{
    return FileSystem::WriteFileAtomic(path, Dump(value));
}
