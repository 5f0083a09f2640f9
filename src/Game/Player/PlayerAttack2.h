#pragma once
#include "Game/Player/PlayerState.h"

struct AttackRecord;

// A state of the player's movement machine: the second step of a combo, which may fire the laser.
class PlayerAttack2 : public PlayerState
{
    VORLUNE_TYPE(PlayerAttack2, "State")

public:
    PlayerAttack2() : PlayerState("PlayerAttack2") {}

    void Enter() override;
    void Update() override;
    void Exit() override;

    // The record being played; null when the step began without one (then it only asks for
    // PlayerIdle).
    int mRecordIndex = 0;
    AttackRecord* mRecord = nullptr;
    bool mLaserArmed = false;
    bool mLaserFired = false;
};
