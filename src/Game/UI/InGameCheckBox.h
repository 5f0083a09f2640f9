#pragma once
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Game/UI/MenuComponent.h"
#include "Game/UI/MenuWidgetJson.h"

class Renderable;
class SoundEmiter;
class TransformComponent;

enum class CheckBoxAction : int32_t
{
    MuteMusic,
    MuteSfx,
    MuteMaster,
};

// A mute check box: a click inverts its mute; it shows mFinalTex while muted, mInitialTex while not.
class InGameCheckBox : public MenuComponent
{
    VORLUNE_TYPE(InGameCheckBox, "IComp")

public:
    InGameCheckBox() : MenuComponent("InGameCheckBox") {}

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Update() override;
    IComp* CloneComponent() const override;
    bool Edit() override;

    // The mute my_action toggles; null for another value.
    bool* ChosenMute() const;

    TransformComponent* mTransform = nullptr;
    TransformComponent* mCursorTransform = nullptr;
    Renderable* mRenderable = nullptr;
    SoundEmiter* mSoundEmitter = nullptr;
    MenuWidgetJson mSaved;
    int32_t mInspectorEntry = 0;
};
