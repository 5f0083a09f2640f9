#pragma once
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Game/UI/MenuWidget.h"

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
class InGameCheckBox : public MenuWidget
{
    VORLUNE_TYPE(InGameCheckBox, "IComp")

public:
    InGameCheckBox() : MenuWidget("InGameCheckBox") {}

    void Update() override;
    IComp* CloneComponent() const override;
    bool Edit() override;

    // The mute my_action toggles; null for another value.
    bool* ChosenMute() const;
};
