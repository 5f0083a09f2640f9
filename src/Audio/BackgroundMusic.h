#pragma once
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class SoundEmiter;

// The level's music: when the game starts it plays its object's sound emitter and turns that
// emitter's queue on, so the emitter runs through its tracks by itself. Saves no keys at all.
class BackgroundMusic : public LogicComponent
{
    VORLUNE_TYPE(BackgroundMusic, "LogicComponent")

public:
    BackgroundMusic() : LogicComponent("BackgroundMusic") {}

    void ToJson(nlohmann::json&) const override {}
    void FromJson(const nlohmann::json&) override {}
    void Initialize() override;
    IComp* CloneComponent() const override;

    SoundEmiter* mEmitter = nullptr;
};
