#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

// Reading and writing JSON files at the file boundary: nothing throws out of here.
class JsonFile
{
public:
    // Parses the whole file into out. A missing file gives false silently (missing is a normal
    // case); a file that does not parse gives false and one console line naming the file.
    static bool Read(const std::string& path, nlohmann::json& out);
    // Same, from text already in memory; name is only used in the message.
    static bool Parse(const std::string& text, const std::string& name, nlohmann::json& out);
    // Indented by 4, keys sorted, invalid UTF-8 replaced, no trailing newline.
    static std::string Dump(const nlohmann::json& value);
    // An integer field of a file: a number (a fraction cut toward zero) or a boolean, taken only
    // when it fits 32 bits. Out of range: one console line naming where, and false with field
    // kept. Any other JSON type is the library's type error, as for every other read.
    static bool ReadInt32(const nlohmann::json& value, int32_t& field, const std::string& where);
    static bool ReadUInt32(const nlohmann::json& value, uint32_t& field, const std::string& where);
    // Dump written through the atomic write.
    static bool Write(const std::string& path, const nlohmann::json& value);
};
