#pragma once
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class Health;
class TransformComponent;

// A debugging aid on the player: while "Inmortal" is on its Health takes no damage; Left Ctrl + I
// toggles that in play, and the keys 1 to 5 teleport the object to five fixed world positions.
class Cheats : public LogicComponent
{
    VORLUNE_TYPE(Cheats, "LogicComponent")

public:
    Cheats() : LogicComponent("Cheats") {}
    ~Cheats() override = default;

    void ToJson(nlohmann::json& j) const override;
    // A wrong type costs one console line and keeps the flag.
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override { LogicComponent::Shutdown(); }
    IComp* CloneComponent() const override;
    bool Edit() override;

    Health* mHealthComponent = nullptr;
    TransformComponent* mTransform = nullptr;
    bool Inmortal = false;

private:
    void ApplyToHealth();
};
