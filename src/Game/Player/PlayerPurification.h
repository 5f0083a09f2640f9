#pragma once
#include <glm/vec3.hpp>

#include "Game/Player/PlayerState.h"

class CameraComponent;

// A state of the player's movement machine: the player's side of a purification (slow motion, camera zoom).
class PlayerPurification : public PlayerState
{
    VORLUNE_TYPE(PlayerPurification, "State")

public:
    PlayerPurification() : PlayerState("PlayerPurification") {}

    void Enter() override;
    void Update() override;
    // Normal speed, the camera back, and a little health.
    void Exit() override;

    CameraComponent* mCameraComponent = nullptr;
    glm::vec3 mSavedCameraPosition{0.0f};
    float mFirstLength = 0.0f;
    float mPlaying = 0.0f;
};
