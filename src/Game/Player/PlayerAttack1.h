#pragma once
#include "Game/Player/PlayerState.h"

struct AttackRecord;

// A state of the player's movement machine: the first step of a combo (a light or a heavy opener).
class PlayerAttack1 : public PlayerState
{
    VORLUNE_TYPE(PlayerAttack1, "State")

public:
    PlayerAttack1() : PlayerState("PlayerAttack1") {}

    void Enter() override;
    void Update() override;
    void Exit() override;

    // The record being played; null when the step began without one (then it only asks for
    // PlayerIdle).
    int mRecordIndex = 0;
    AttackRecord* mRecord = nullptr;
};
