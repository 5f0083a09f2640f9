#pragma once
#include "Engine/State.h"

class GameObject;
class TurretEnemyMachine;

// What the turret's states share: the link to their machine and the animation reads.
class TurretEnemyState : public State
{
    VORLUNE_TYPE(TurretEnemyState, "State")

public:
    explicit TurretEnemyState(const char* stateName) : State(stateName) {}

    // Machine link; time in state 0.
    void Initialize() override;

    TurretEnemyMachine* mTurret = nullptr;

protected:
    void PlayUnlessPlaying(const char* animation, bool loop) const;
    void Play(const char* animation, bool loop) const;
    // Track 0's end minus its time; -1 when nothing plays.
    double AnimationTimeLeft() const;
    // Length of track 0's animation; 0 when nothing plays.
    float AnimationDuration() const;
    // "Player" in the scene's first space.
    static bool PlayerExists();
    // With a player: the aim angle follows it (true); without one nothing happens (false).
    bool Aim() const;
};
