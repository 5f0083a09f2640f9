#pragma once
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/IBase.h"
#include "Core/Singleton.h"

// One line of dialogue in one language.
struct Dialog
{
    std::string mDialog;        // keyboard text
    std::string mDialogGamepad; // controller text
    int32_t mID = 0;
    int32_t mSpeed = 0; // typing speed: the typewriter advances by mSpeed times the frame time

    void ToJson(nlohmann::json& j) const;
    // False (the line untouched) unless all four keys are there with their types.
    bool FromJson(const nlohmann::json& j);
};

// Every dialogue line of the game in its three languages, read at start-up from kPath and written
// back at shutdown.
class DialogSystem : public IBase, public Singleton<DialogSystem>
{
    VORLUNE_TYPE(DialogSystem, "IBase")
    friend Singleton<DialogSystem>;

public:
    static constexpr const char* kPath = "./data/Dialogues/Dialogues.json";
    static constexpr int kLanguageCount = 3; // 0 English, 1 Spanish, 2 Basque
    static const char* LanguageName(int language);

    // Reads kPath when it is there. A store that lacks "mLastDialogID" or "TotalDialogs" is read
    // as far as it goes and written whole at shutdown, with one line at start. A file that cannot
    // be read as a store at all (not JSON, wrong types, entries missing) is left alone: the store
    // stays empty and SaveFile will not write over it. Always true.
    bool LoadFile();
    // Writes the store to kPath, unless the file found at start-up could not be read.
    bool SaveFile() const;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;

    enum class StoreRead
    {
        Whole,     // both counts and every entry they promise
        Repaired,  // a count missing: the entries there are read; without "mLastDialogID" the next
                   // id is one past the largest id read
        NotAStore, // nothing read, the store untouched
    };
    // FromJson that tells what the value was; missing names the count a repaired store lacked.
    StoreRead ReadStore(const nlohmann::json& j, const char** missing = nullptr);

    // A new id past every id held, its line in all three languages set to the placeholder at
    // speed 1.
    uint32_t NewDialog();
    // The keyboard or controller text of id in the editing language (the line made when missing).
    void SetDialogText(const std::string& text, int id);
    void SetDialogGamepadText(const std::string& text, int id);
    // The line, made empty when the language lacks it.
    Dialog& GetDialog(int language, int id);
    Dialog& GetCurrentDialog(int id) { return GetDialog(mCurrentLanguage, id); }

    std::map<int, std::map<int, Dialog>> mDialogs; // language to id to line
    int32_t mCurrentLanguage = 0;
    // The language the dialogue inspectors edit; shared by all of them, English at start.
    int32_t mEditingLanguage = 0;
    uint32_t mNextId = 0;
    std::string mPlaceholder = "PlaceHolder";
    // The file at start-up was no store we could read; it survives the run untouched.
    bool mKeepFile = false;

private:
    DialogSystem() = default;
};
