#pragma once
#include <nlohmann/json_fwd.hpp>

#include "Engine/StateMachine.h"

class Collider;

// Makes its platform one-way by moving the platform's collider between the collision groups
// "Platform" (solid for the player) and "PlatformGhost" (passable): the player jumps up through
// it, stands on it, and drops through it on demand. Lives in the platform object's brain.
class PlatformMachine : public StateMachine
{
    VORLUNE_TYPE(PlatformMachine, "StateMachine")

public:
    // PlatformNormal (current, without its Enter), then PlatformGhosted.
    PlatformMachine();

    // Finds its own collider and the "Player" one in the first space; without either the machine
    // stops (one console line when the player part is missing), then the states start.
    void Initialize() override;
    // Nothing once stopped.
    void Update() override;
    StateMachine* CloneMachine() override;
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;

    // Puts the own collider in the named group; a group the table does not hold leaves it as it is.
    void SetGroup(const char* groupName) const;
    // The own collider is in the named group (false for a group the table does not hold).
    bool IsInGroup(const char* groupName) const;

    Collider* mCollider = nullptr;
    Collider* mPlayerCollider = nullptr;
    float mDropTimer = 0.0f; // seconds since the player last dropped through
    bool mStopped = false;
};
