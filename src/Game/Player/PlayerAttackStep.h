#pragma once
#include "Game/Player/PlayerState.h"

struct AttackRecord;

// What the three combo steps share: the record a step plays, its start from the input buffer and
// its end. A step that begins without a record (an empty buffer, no last record, no follow-up)
// plays nothing and only asks for PlayerIdle.
class PlayerAttackStep : public PlayerState
{
public:
    using PlayerState::PlayerState;

    int mRecordIndex = 0;
    AttackRecord* mRecord = nullptr;

protected:
    // Forgets the last record; an empty buffer resets the combo for PlayerIdle (false). Otherwise
    // the step begins: time 0, one more step in the combo, the combo timer restarted.
    bool BeginStep();
    // The step's record, or null after asking for PlayerIdle (or without a machine).
    const AttackRecord* Playing();
    // Takes the record by the follow-up of the buffered press at that position; without one the
    // combo ends for PlayerIdle (false).
    bool TakeFollowUp(size_t press);
    // The step's record index becomes the last one, played or not; the attack hitbox goes off.
    void EndStep();
};
