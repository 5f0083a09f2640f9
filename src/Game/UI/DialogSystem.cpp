/*
 * Holds the dialogue lines in memory, by language and then by id, and carries them to and from one
 * JSON file. LoadFile hands the parsed file to ReadStore, which takes it over completely or not at
 * all, and its verdict decides whether the file may be written again: mKeepFile, once set, makes
 * SaveFile refuse. ToJson writes the layout ReadStore expects, with one entry per id and all
 * languages inside it. New ids come from mNextId, which is saved along with the lines.
 */
#include "Game/UI/DialogSystem.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Console.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"

namespace
{
// These are also the keys in the file, so renaming one makes existing stores unreadable. Index 0
// has a special role: its lines determine how many entries are written.
constexpr const char* kLanguageNames[DialogSystem::kLanguageCount] = {"English", "Spanish", "Basque"};

bool IsCount(const nlohmann::json& value)
{
    return value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= UINT32_MAX;
}

// The upper bound is that of an unsigned number because mID is written as one: -1 is saved as
// 4294967295 and becomes -1 again when cast back.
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
    // All four keys are checked before any member is assigned, so a false result leaves the line
    // as it was.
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
    // No file yet is a normal start: the store stays as it is, and saving remains allowed.
    if (!FileSystem::Exists(kPath))
        return true;
    nlohmann::json j;
    if (!JsonFile::Read(kPath, j)) // prints its own line for text that is no JSON
    {
        // A file that could not be parsed must not be replaced by a nearly empty store at the next
        // save.
        mKeepFile = true;
        return true;
    }
    const char* missing = nullptr;
    switch (ReadStore(j, &missing))
    {
    case StoreRead::Whole:
        break;
    case StoreRead::Repaired:
        // The count test matters because operator[] alone would add an English table just by
        // printing.
        Console::Instance()->Print("Dialogues: %s has no \"%s\"; its %zu lines are kept, the next id is %u, and "
                                   "the whole store is written back at shutdown\n",
                                   kPath, missing, mDialogs.count(0) ? mDialogs[0].size() : size_t{0}, mNextId);
        break;
    case StoreRead::NotAStore:
        Console::Instance()->Print("Dialogues: %s is no dialogue store; it is left as it is\n", kPath);
        mKeepFile = true;
        break;
    }
    return true;
}

bool DialogSystem::SaveFile() const
{
    // False here means that the file is deliberately left alone, not that a write failed.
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
    // Ids 0 and 3 give a total of 4, and entries 1 and 2 are written empty. ReadStore rejects a
    // file that lacks any id below its total, so gaps must be filled.
    if (english != mDialogs.end() && !english->second.empty() && english->second.rbegin()->first >= 0)
        total = static_cast<size_t>(english->second.rbegin()->first) + 1;
    // Despite the key's name, this is the next free id, not the last one used.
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
    // The verdict is dropped: unsuitable JSON leaves the lines unchanged, without a message and
    // without touching mKeepFile.
    ReadStore(j);
}

namespace
{
// An entry key: a line's id written in decimal, as the writer writes it.
bool EntryId(const std::string& key, int& id)
{
    // Ten digits are enough for the largest int and cannot overflow the 64-bit sum. "0" is
    // accepted, while "01" is not, since the writer never produces it.
    if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0'))
        return false;
    int64_t value = 0;
    for (char digit : key)
    {
        if (digit < '0' || digit > '9')
            return false;
        value = value * 10 + (digit - '0');
    }
    if (value > INT32_MAX)
        return false;
    id = static_cast<int>(value);
    return true;
}
} // namespace

// Works in three stages: check the counts, collect the ids, then read the lines into a copy that
// replaces the store only if all of them are good. A missing count can be repaired, but one of the
// wrong type rejects the file.
DialogSystem::StoreRead DialogSystem::ReadStore(const nlohmann::json& j, const char** missing)
{
    if (!j.is_object())
        return StoreRead::NotAStore;
    const auto last = j.find("mLastDialogID");
    const auto totalIt = j.find("TotalDialogs");
    if ((last != j.end() && !IsCount(*last)) || (totalIt != j.end() && !IsCount(*totalIt)))
        return StoreRead::NotAStore;

    // The ids to read: 0 to the count - 1, or without a count every entry the file holds.
    std::vector<int> ids;
    if (totalIt != j.end())
        for (uint32_t i = 0; i < totalIt->get<uint32_t>(); ++i)
        {
            if (!j.contains(std::to_string(i)))
                return StoreRead::NotAStore; // promised but cut short
            ids.push_back(static_cast<int>(i));
        }
    else
        for (const auto& item : j.items())
            if (int id = 0; EntryId(item.key(), id))
                ids.push_back(id);
    // Neither count nor any line: nothing here is a store, whatever else it holds.
    if (last == j.end() && totalIt == j.end() && ids.empty() && !j.empty())
        return StoreRead::NotAStore;

    // Read into a copy, so a store with a bad entry leaves nothing half read.
    std::map<int, std::map<int, Dialog>> table = mDialogs;
    for (int id : ids)
    {
        const auto entry = j.find(std::to_string(id));
        if (!entry->is_object())
            return StoreRead::NotAStore;
        for (int language = 0; language < kLanguageCount; ++language)
        {
            const auto value = entry->find(kLanguageNames[language]);
            // The lookup creates the line before reading it, which does no harm as a failure
            // discards the whole copy. A line missing in one language rejects the file.
            if (value == entry->end() || !table[language][id].FromJson(*value))
                return StoreRead::NotAStore;
        }
    }
    mDialogs = std::move(table);
    if (last != j.end())
        mNextId = last->get<uint32_t>();
    else if (!ids.empty())
        mNextId = static_cast<uint32_t>(*std::max_element(ids.begin(), ids.end())) + 1;
    if (last != j.end() && totalIt != j.end())
        return StoreRead::Whole;
    if (missing)
        *missing = last == j.end() ? "mLastDialogID" : "TotalDialogs";
    return StoreRead::Repaired;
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

// Creates an empty line when there is none. References into a std::map survive later insertions,
// so a caller may keep one while looking up others, but not across a ReadStore that succeeds,
// which replaces the tables.
Dialog& DialogSystem::GetDialog(int language, int id)
{
    return mDialogs[language][id];
}
