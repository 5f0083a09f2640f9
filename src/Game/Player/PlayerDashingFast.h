#pragma once
#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: the dash burst, one frame at full speed.
class PlayerDashingFast : public PlayerState
{
    VORLUNE_TYPE(PlayerDashingFast, "State")

public:
    PlayerDashingFast() : PlayerState("PlayerDashingFast") {}

    static constexpr float kDashSpeed = 1900.0f;
    static constexpr const char* kSound = "./data/Sounds/dash.mp3";

    void Enter() override;
    void Update() override;
    void Exit() override {}
};
