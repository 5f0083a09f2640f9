#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

// Changes to its level on a press of a confirm input: Space, either mouse button or pad A.
class GoToNext : public LogicComponent
{
    VORLUNE_TYPE(GoToNext, "IComp")

public:
    GoToNext() : LogicComponent("GoToNext") {}

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Update() override;
    // True only in the frame a level was picked.
    bool Edit() override;

    std::string mLevelName;
};
