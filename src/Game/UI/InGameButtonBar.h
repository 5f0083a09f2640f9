#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Game/UI/MenuWidget.h"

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
class InGameButtonBar : public MenuWidget
{
    VORLUNE_TYPE(InGameButtonBar, "IComp")

public:
    static constexpr float kButtonOffset = 50.0f;
    static constexpr float kButtonZ = 19.0f;

    InGameButtonBar() : MenuWidget("InGameButtonBar") {}

    void Initialize() override;
    void Update() override;
    IComp* CloneComponent() const override;
    bool Edit() override;

    void RefreshText();
    // The volume my_action moves; null for another value.
    float* ChosenVolume() const;

    GameObject* mPlusButton = nullptr;
    TransformComponent* mPlusTransform = nullptr;
    GameObject* mMinusButton = nullptr;
    TransformComponent* mMinusTransform = nullptr;
    TextRenderable* mText = nullptr;
};
