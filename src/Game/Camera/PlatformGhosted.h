#pragma once
#include "Engine/State.h"

class PlatformMachine;

// The passable platform: solid again once the player's feet are above it, after a short time in
// this state and since the last drop.
class PlatformGhosted : public State
{
    VORLUNE_TYPE(PlatformGhosted, "State")

public:
    static constexpr float kMinTimeInState = 0.2f; // seconds, counted over every visit
    static constexpr float kMinTimeSinceDrop = 0.4f;

    PlatformGhosted() : State("PlatformGhosted") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;

    PlatformMachine* mPlatform = nullptr;
};
