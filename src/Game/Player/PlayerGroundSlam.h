#pragma once
#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: the slam from the air onto the ground below.
class PlayerGroundSlam : public PlayerState
{
    VORLUNE_TYPE(PlayerGroundSlam, "State")

public:
    PlayerGroundSlam() : PlayerState("PlayerGroundSlam") {}

    static constexpr float kMaxTime = 2.0f;
    static constexpr float kFallStep = 200.0f; // per frame
    static constexpr float kMaxFall = 1300.0f;

    void Enter() override;
    void Update() override;
    void Exit() override;
    // Any contact gives the collider back its group; a platform after 0.1 s is the impact.
    void OnCollisionStarted(GameObject* other) override;

    bool mLanded = false;
    float mSinceImpact = 0.0f;
    bool mHitPlayed = false;

private:
    void SetColliderGroup(const char* groupName);
    bool mReportedGroup = false;
};
