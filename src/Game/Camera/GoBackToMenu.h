#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class TransformComponent;

// A trigger area: while the player's box touches its own (edges included) it changes to its
// level and forgets the reached checkpoint.
class GoBackToMenu : public LogicComponent
{
    VORLUNE_TYPE(GoBackToMenu, "IComp")

public:
    GoBackToMenu() : LogicComponent("GoBackToMenu") {}

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Joins the logic system; caches its own transform and the first space's "Player" one.
    void Initialize() override;
    void Update() override;
    // The settings (uid, name, flag, owner, key, level); the copy finds its transforms at its
    // own Initialize and has its own event handlers.
    IComp* CloneComponent() const override;
    // True only in the frame a level was picked.
    bool Edit() override;

    TransformComponent* mTransform = nullptr;
    TransformComponent* mPlayerTransform = nullptr;
    std::string mLevelName;
};
