#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Writes JSON text straight from the data, byte for byte as JsonFile::Dump writes the same value
// (indented by 4, invalid UTF-8 replaced), without building the document first. The caller
// gives an object's keys in ascending byte order, as the library's objects keep them.
class JsonWriter
{
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The next member of the open object; its value follows.
    void Key(std::string_view key);

    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void UInt(uint64_t value);
    // Not finite: null, as the library writes it.
    void Double(double value);
    void String(std::string_view value);
    // Any value of the library, at the place it is written.
    void Value(const nlohmann::json& value);

    // Key and value in one.
    template <class T>
    void Member(std::string_view key, const T& value);

    const std::string& Text() const { return mText; }
    std::string& Text() { return mText; }

private:
    void BeforeValue();
    void WriteString(std::string_view value);
    void NewLine();

    std::string mText;
    // Per open object or array: how many entries it has so far.
    std::vector<uint32_t> mCounts;
    bool mAfterKey = false;
};

template <>
inline void JsonWriter::Member(std::string_view key, const bool& value)
{
    Key(key);
    Bool(value);
}
template <>
inline void JsonWriter::Member(std::string_view key, const int32_t& value)
{
    Key(key);
    Int(value);
}
template <>
inline void JsonWriter::Member(std::string_view key, const uint32_t& value)
{
    Key(key);
    UInt(value);
}
template <>
inline void JsonWriter::Member(std::string_view key, const double& value)
{
    Key(key);
    Double(value);
}
template <>
inline void JsonWriter::Member(std::string_view key, const float& value)
{
    Key(key);
    Double(static_cast<double>(value));
}
template <>
inline void JsonWriter::Member(std::string_view key, const std::string& value)
{
    Key(key);
    String(value);
}
