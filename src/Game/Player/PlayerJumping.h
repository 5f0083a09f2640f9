#pragma once
#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: take-off, rise, peak and fall, with one mid-air jump.
class PlayerJumping : public PlayerState
{
    VORLUNE_TYPE(PlayerJumping, "State")

public:
    PlayerJumping() : PlayerState("PlayerJumping") {}

    static constexpr float kAirSpeedCut = 100.0f; // the speed limit is this much lower in the air

    void Enter() override;
    void Update() override;
    // The speed limit is restored whatever follows.
    void Exit() override;
    // Landing on a platform.
    void OnCollisionStarted(GameObject* other) override;
    // The take-off animation and the jump speed into the body.
    void StartJumpAnticipation();

    bool mSecondJumpUsed = false;
    float mPhaseEnd = 0.0f; // state time when the take-off or peak animation ends
    bool mRisingStarted = false;
    bool mPeakStarted = false;
};
