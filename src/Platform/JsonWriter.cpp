/*
 * Appends JSON text to one string as the calls come, keeping a stack with an entry count for each
 * open container. A value first passes through BeforeValue, which decides on comma and line break;
 * Key does that work itself and sets a flag so its value stays on the same line. Begin and End
 * calls must pair up, and inside an object a Key must come before each value.
 */
#include "Platform/JsonWriter.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace
{
constexpr size_t kIndent = 4;

// Text the library writes as it stands: printable ASCII without quote or backslash.
bool Plain(std::string_view value)
{
    for (const char c : value)
    {
        const auto byte = static_cast<unsigned char>(c);
        // 0x7F passes too: with ASCII escaping off the library writes it unchanged.
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\')
            return false;
    }
    return true;
}
} // namespace

void JsonWriter::NewLine()
{
    mText.push_back('\n');
    // With two containers open the line starts with 8 spaces.
    mText.append(kIndent * mCounts.size(), ' ');
}

void JsonWriter::BeforeValue()
{
    // Key has already counted this entry and written its comma and line break.
    if (mAfterKey)
    {
        mAfterKey = false;
        return;
    }
    if (mCounts.empty())
        return;
    // The old count decides: the first entry sees 0 and gets no comma, the second sees 1.
    if (mCounts.back()++ > 0)
        mText.push_back(',');
    NewLine();
}

void JsonWriter::BeginObject()
{
    BeforeValue();
    mText.push_back('{');
    mCounts.push_back(0);
}

void JsonWriter::EndObject()
{
    const uint32_t count = mCounts.back();
    // Popped before NewLine, so the closing mark gets the indent of the container's own line; an
    // empty container closes at once as {} or [].
    mCounts.pop_back();
    if (count > 0)
        NewLine();
    mText.push_back('}');
}

void JsonWriter::BeginArray()
{
    BeforeValue();
    mText.push_back('[');
    mCounts.push_back(0);
}

void JsonWriter::EndArray()
{
    // Closes like an object, then swaps the brace just written for a bracket.
    EndObject();
    mText.back() = ']';
}

void JsonWriter::Key(std::string_view key)
{
    if (mCounts.back()++ > 0)
        mText.push_back(',');
    NewLine();
    WriteString(key);
    mText.append(": ");
    mAfterKey = true;
}

void JsonWriter::Null()
{
    BeforeValue();
    mText.append("null");
}

void JsonWriter::Bool(bool value)
{
    BeforeValue();
    mText.append(value ? "true" : "false");
}

void JsonWriter::Int(int64_t value)
{
    BeforeValue();
    // The longest int64_t takes 20 characters with its sign; to_chars adds no terminator, so the
    // length comes from end.
    char buffer[24];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    mText.append(buffer, static_cast<size_t>(end - buffer));
}

void JsonWriter::UInt(uint64_t value)
{
    BeforeValue();
    char buffer[24];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    mText.append(buffer, static_cast<size_t>(end - buffer));
}

void JsonWriter::Double(double value)
{
    BeforeValue();
    if (!std::isfinite(value))
    {
        mText.append("null");
        return;
    }
    // The library's own shortest form, so numbers read back the same and look the same.
    char buffer[64];
    // A whole number keeps a fraction here, 1 becoming 1.0, so it reads back as a float.
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    mText.append(buffer, static_cast<size_t>(end - buffer));
}

void JsonWriter::String(std::string_view value)
{
    BeforeValue();
    WriteString(value);
}

void JsonWriter::WriteString(std::string_view value)
{
    if (Plain(value))
    {
        mText.push_back('"');
        mText.append(value);
        mText.push_back('"');
        return;
    }
    // The library adds the quotes and escapes itself.
    mText.append(nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonWriter::Value(const nlohmann::json& value)
{
    switch (value.type())
    {
    case nlohmann::json::value_t::object:
        BeginObject();
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            Key(it.key());
            Value(it.value());
        }
        EndObject();
        return;
    case nlohmann::json::value_t::array:
        BeginArray();
        for (const nlohmann::json& element : value)
            Value(element);
        EndArray();
        return;
    case nlohmann::json::value_t::string:
        BeforeValue();
        WriteString(value.get_ref<const std::string&>());
        return;
    case nlohmann::json::value_t::boolean:
        Bool(value.get<bool>());
        return;
    case nlohmann::json::value_t::number_integer:
        Int(value.get<int64_t>());
        return;
    case nlohmann::json::value_t::number_unsigned:
        UInt(value.get<uint64_t>());
        return;
    case nlohmann::json::value_t::number_float:
        Double(value.get<double>());
        return;
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
    case nlohmann::json::value_t::null:
        Null();
        return;
    }
}
