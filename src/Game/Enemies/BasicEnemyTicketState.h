#pragma once
#include "Engine/State.h"

class BasicEnemyTicketMachine;

// What the ticketed enemy's states share: the link to their machine and the steps they are made of.
class BasicEnemyTicketState : public State
{
    VORLUNE_TYPE(BasicEnemyTicketState, "State")

public:
    explicit BasicEnemyTicketState(const char* stateName) : State(stateName) {}

    // Machine link; time in state 0.
    void Initialize() override;

    BasicEnemyTicketMachine* mTicketed = nullptr;

protected:
    static float FrameTime();
    void Play(const char* animation, bool loop) const;
    void PlayUnlessPlaying(const char* animation, bool loop) const;
    // x += step, keeping y and z.
    void MoveX(float step) const;
    // The player collider's centre nearer than the sleep range to the own collider's centre.
    bool PlayerWithinSleepRange() const;
    // The red sleep circle while debug drawing is on.
    void DrawSleepRange() const;
    // The player's collider overlaps the attack box (centre shifted by half the signed x range).
    bool PlayerInAttackBox() const;
    void DrawAttackBox() const;
    // Faces right when facing is set, else left (a turn when it differs).
    void Face(bool right) const;
};
