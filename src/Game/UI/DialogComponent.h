#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class DialogAnim;
class GameObject;
class TextRenderable;
class TransformComponent;

// A place in a level where the player reads a few dialogue lines: near it a button prompt shows,
// a press opens the dialogue and the owner's text types the lines of the current language one
// character at a time. Another press completes a line, the next one moves on (or time does, when
// timed); walking away closes it. A DialogAnim on the owner demonstrates the move taught.
class DialogComponent : public LogicComponent
{
    VORLUNE_TYPE(DialogComponent, "IComp")

public:
    static constexpr float kNearMargin = 50.0f;
    // The prompts float this far above the owner (which stands where the player reads, at the
    // feet), over the sign's board rather than half in the floor.
    static constexpr float kPromptRise = 220.0f;
    static constexpr int kEditBufferSize = 500;
    static constexpr const char* kKeyboardPrompt = "E";
    static constexpr const char* kPadPrompt = "Button_LB";

    // Characters are code points: a prefix never ends inside a UTF-8 sequence.
    static int32_t CharacterCount(const std::string& text);
    static std::string CharacterPrefix(const std::string& text, int32_t characters);

    DialogComponent() : LogicComponent("DialogComponent") {}

    // "TotalDialogs", "DialogsID" (null when empty), "timed", "time" after the IBase keys.
    void ToJson(nlohmann::json& j) const override;
    // Without "TotalDialogs" only the IBase keys. Ids past the array's end are not there and
    // entries that are no numbers are skipped (one console line each time).
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;
    IComp* CloneComponent() const override;
    bool Edit() override;

    void CopyParams(const DialogComponent& other);
    void ClearText();
    void HidePrompts();
    // The text the line index points at, for the device that opened the dialogue.
    std::string CurrentLineText();
    // Inert without a player or a text.
    bool IsInert() const { return !mPlayer || !mText; }

    TextRenderable* mText = nullptr;
    bool mController = false;
    char mKeyboardBuffer[kEditBufferSize] = {};
    char mGamepadBuffer[kEditBufferSize] = {};
    int32_t mLineIndex = 0;
    bool timed = false;
    float time = 0.0f;
    float mLineTimer = 0.0f;
    float mTypingAccumulator = 0.0f;
    int32_t mShownCount = 0;
    bool mOpen = false;
    bool mAdvancedThisFrame = false;
    std::string mShownText;
    GameObject* mPlayer = nullptr;
    TransformComponent* mTransform = nullptr;
    TransformComponent* mPlayerTransform = nullptr;
    GameObject* mKeyboardPrompt = nullptr;
    GameObject* mPadPrompt = nullptr;
    DialogAnim* mDemonstration = nullptr;
    std::vector<int32_t> DialogsID;

private:
    void TypeKeyboardLine();
    void TypeGamepadLine();
    void TypeLine(const std::string& line);
    // The text and its mesh, rebuilt and uploaded when GL work is allowed now.
    void ShowText(const std::string& text);
    void ShowPrompt(GameObject* prompt, bool visible);
    bool PlayerIsNear() const;
    // The "Dialogues menu" and "Dialogue Editor" windows; true when a language was picked.
    bool EditLines();
};
