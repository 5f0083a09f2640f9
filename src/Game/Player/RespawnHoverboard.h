#pragma once
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class GameObject;
class MovementMachine;
class RigidBody;
class TransformComponent;

// An editor marker of the hoverboard stretch: holds and shows a position; nothing in play.
class RespawnHoverboard : public LogicComponent
{
    VORLUNE_TYPE(RespawnHoverboard, "LogicComponent")

public:
    RespawnHoverboard() : LogicComponent("RespawnHoverboard") {}

    // Only "mRespawnPosition" [x, y].
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    bool Edit() override;
    void OnCollisionStarted(GameObject* /*other*/) override {}

    glm::vec3 mRespawnPosition{0.0f};
    GameObject* mPlayer = nullptr;
    TransformComponent* mPlayerTransform = nullptr;
    RigidBody* mPlayerBody = nullptr;
    MovementMachine* mPlayerMachine = nullptr;
};
