#pragma once
#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: the pose after a successful purification.
class PlayerPurificationRecover : public PlayerState
{
    VORLUNE_TYPE(PlayerPurificationRecover, "State")

public:
    PlayerPurificationRecover() : PlayerState("PlayerPurificationRecover") {}

    void Enter() override;
    void Update() override;
    void Exit() override;

    float mAnimLength = 0.0f;
    float mPlaying = 0.0f;
};
