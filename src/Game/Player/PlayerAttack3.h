#pragma once
#include "Game/Player/PlayerState.h"

struct AttackRecord;

// A state of the player's movement machine: the last step of a combo, and the dash attack.
class PlayerAttack3 : public PlayerState
{
    VORLUNE_TYPE(PlayerAttack3, "State")

public:
    PlayerAttack3() : PlayerState("PlayerAttack3") {}

    void Enter() override;
    void Update() override;
    void Exit() override;

    // The record being played; null when the step began without one (then it only asks for
    // PlayerIdle).
    int mRecordIndex = 0;
    AttackRecord* mRecord = nullptr;
    bool mRestart = false; // a press inside the margin starts the combo again
};
