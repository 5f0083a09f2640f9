#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Game/UI/MenuComponent.h"
#include "Game/UI/MenuWidgetJson.h"

class GameObject;
class Renderable;
class SoundEmiter;
class TextRenderable;
class TransformComponent;

enum class ButtonBarAction : int32_t
{
    ChangeMusic,
    ChangeSFX,
};

// A volume bar: spawns a plus and a minus button beside itself; their clicks move the music or the
// SFX volume by 0.1 and show it as a number.
class InGameButtonBar : public MenuComponent
{
    VORLUNE_TYPE(InGameButtonBar, "IComp")

public:
    static constexpr float kButtonOffset = 50.0f;
    static constexpr float kButtonZ = 19.0f;

    InGameButtonBar() : MenuComponent("InGameButtonBar") {}

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Update() override;
    IComp* CloneComponent() const override;
    bool Edit() override;

    void RefreshText();
    // The volume my_action moves; null for another value.
    float* ChosenVolume() const;

    TransformComponent* mTransform = nullptr;
    TransformComponent* mCursorTransform = nullptr;
    Renderable* mRenderable = nullptr;
    SoundEmiter* mSoundEmitter = nullptr;
    MenuWidgetJson mSaved; // play_sound, the textures, mChangeTexture, my_action
    int32_t mInspectorEntry = 0;
    GameObject* mPlusButton = nullptr;
    TransformComponent* mPlusTransform = nullptr;
    GameObject* mMinusButton = nullptr;
    TransformComponent* mMinusTransform = nullptr;
    TextRenderable* mText = nullptr;
    // The value last written for the text.
    std::string mShownText;
};
