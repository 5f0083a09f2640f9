#pragma once
#include "Engine/State.h"

class PlatformMachine;

// The solid platform: turns passable when the player is below it or drops through it.
class PlatformNormal : public State
{
    VORLUNE_TYPE(PlatformNormal, "State")

public:
    PlatformNormal() : State("PlatformNormal") {}

    // Finds the player's "MovementMachine"; the time in state starts at 0.
    void Initialize() override;
    void Enter() override;
    void Update() override;

    PlatformMachine* mPlatform = nullptr;
    StateMachine* mPlayerMachine = nullptr;
};
