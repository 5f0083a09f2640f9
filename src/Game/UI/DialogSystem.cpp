#include "Game/UI/DialogSystem.h"

#include <nlohmann/json.hpp>

#include "Engine/Console.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"

namespace
{
constexpr const char* kLanguageNames[DialogSystem::kLanguageCount] = {"English", "Spanish", "Basque"};

bool IsCount(const nlohmann::json& value)
{
    return value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= UINT32_MAX;
}

bool IsInt32(const nlohmann::json& value)
{
    return value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= UINT32_MAX;
}
} // namespace

void Dialog::ToJson(nlohmann::json& j) const
{
    j["mDialog"] = mDialog;
    j["mDialogGamepad"] = mDialogGamepad;
    j["mID"] = static_cast<uint32_t>(mID);
    j["mSpeed"] = mSpeed;
}

bool Dialog::FromJson(const nlohmann::json& j)
{
    if (!j.is_object())
        return false;
    const auto text = j.find("mDialog");
    const auto gamepad = j.find("mDialogGamepad");
    const auto id = j.find("mID");
    const auto speed = j.find("mSpeed");
    if (text == j.end() || !text->is_string() || gamepad == j.end() || !gamepad->is_string() || id == j.end() ||
        !IsInt32(*id) || speed == j.end() || !IsInt32(*speed))
        return false;
    mDialog = text->get<std::string>();
    mDialogGamepad = gamepad->get<std::string>();
    mID = static_cast<int32_t>(id->get<int64_t>());
    mSpeed = static_cast<int32_t>(speed->get<int64_t>());
    return true;
}

const char* DialogSystem::LanguageName(int language)
{
    return language >= 0 && language < kLanguageCount ? kLanguageNames[language] : "";
}

bool DialogSystem::LoadFile()
{
    if (!FileSystem::Exists(kPath))
        return true;
    nlohmann::json j;
    if (!JsonFile::Read(kPath, j)) // prints its own line for text that is no JSON
    {
        mKeepFile = true;
        return true;
    }
    if (!j.is_object() || !j.contains("mLastDialogID") || !j.contains("TotalDialogs") || !ReadStore(j))
    {
        Console::Instance()->Print("Dialogues: %s is no dialogue store; it is left as it is\n", kPath);
        mKeepFile = true;
    }
    return true;
}

bool DialogSystem::SaveFile() const
{
    if (mKeepFile)
        return false;
    nlohmann::json j = nlohmann::json::object();
    ToJson(j);
    return JsonFile::Write(kPath, j);
}

void DialogSystem::ToJson(nlohmann::json& j) const
{
    // Missing lines are written empty without being added to the store.
    static const std::map<int, Dialog> kNoLines;
    const auto english = mDialogs.find(0);
    // Up to the highest English id, so a line looked up past a gap is not dropped.
    size_t total = 0;
    if (english != mDialogs.end() && !english->second.empty() && english->second.rbegin()->first >= 0)
        total = static_cast<size_t>(english->second.rbegin()->first) + 1;
    j["mLastDialogID"] = mNextId;
    j["TotalDialogs"] = total;
    for (size_t i = 0; i < total; ++i)
    {
        nlohmann::json& entry = j[std::to_string(i)];
        for (int language = 0; language < kLanguageCount; ++language)
        {
            const auto lines = mDialogs.find(language);
            const std::map<int, Dialog>& table = lines == mDialogs.end() ? kNoLines : lines->second;
            const auto line = table.find(static_cast<int>(i));
            nlohmann::json& value = entry[kLanguageNames[language]];
            (line == table.end() ? Dialog{} : line->second).ToJson(value);
        }
    }
}

void DialogSystem::FromJson(const nlohmann::json& j)
{
    ReadStore(j);
}

bool DialogSystem::ReadStore(const nlohmann::json& j)
{
    if (!j.is_object())
        return false;
    const auto last = j.find("mLastDialogID");
    if (last == j.end() || !IsCount(*last))
        return false;
    const auto totalIt = j.find("TotalDialogs");
    if (totalIt == j.end())
    {
        mNextId = last->get<uint32_t>();
        return false;
    }
    if (!IsCount(*totalIt))
        return false;
    // Read into a copy, so a store cut short halfway leaves nothing half read.
    std::map<int, std::map<int, Dialog>> table = mDialogs;
    const uint32_t total = totalIt->get<uint32_t>();
    for (uint32_t i = 0; i < total; ++i)
    {
        const auto entry = j.find(std::to_string(i));
        if (entry == j.end() || !entry->is_object())
            return false;
        for (int language = 0; language < kLanguageCount; ++language)
        {
            const auto value = entry->find(kLanguageNames[language]);
            if (value == entry->end() || !table[language][static_cast<int>(i)].FromJson(*value))
                return false;
        }
    }
    mDialogs = std::move(table);
    mNextId = last->get<uint32_t>();
    return true;
}

uint32_t DialogSystem::NewDialog()
{
    // A count saved too low must not hand out an id that is already held.
    for (const auto& [language, lines] : mDialogs)
        if (!lines.empty() && lines.rbegin()->first >= 0 && static_cast<uint32_t>(lines.rbegin()->first) >= mNextId)
            mNextId = static_cast<uint32_t>(lines.rbegin()->first) + 1;
    const uint32_t id = mNextId++;
    for (int language = 0; language < kLanguageCount; ++language)
        mDialogs[language][static_cast<int>(id)] = Dialog{mPlaceholder, mPlaceholder, static_cast<int32_t>(id), 1};
    return id;
}

void DialogSystem::SetDialogText(const std::string& text, int id)
{
    GetDialog(mEditingLanguage, id).mDialog = text;
}

void DialogSystem::SetDialogGamepadText(const std::string& text, int id)
{
    GetDialog(mEditingLanguage, id).mDialogGamepad = text;
}

Dialog& DialogSystem::GetDialog(int language, int id)
{
    return mDialogs[language][id];
}
