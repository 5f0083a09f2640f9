#include "Platform/JsonFile.h"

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
        out = nullptr;
        Console::Instance()->Print("%s is not valid JSON: using defaults", name.c_str());
        return false;
    }
    return true;
}

std::string JsonFile::Dump(const nlohmann::json& value)
{
    return value.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool JsonFile::Write(const std::string& path, const nlohmann::json& value)
{
    return FileSystem::WriteFileAtomic(path, Dump(value));
}
