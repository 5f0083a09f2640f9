#pragma once
#include <glm/vec2.hpp>

#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: one blaster shot along the facing ray (built, never asked for).
class PlayerShoot : public PlayerState
{
    VORLUNE_TYPE(PlayerShoot, "State")

public:
    PlayerShoot() : PlayerState("PlayerShoot") {}

    void Enter() override;
    void Update() override;
    void Exit() override;

    GameObject* mHitObject = nullptr;
    glm::vec2 mHitPoint{0.0f};
    float mHitDistance = -1.0f;
};
