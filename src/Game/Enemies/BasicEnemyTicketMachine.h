#pragma once
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Game/Enemies/BasicEnemyCore.h"

class BasicTicketer;

// A basic enemy fighting in a group led by a BasicTicketer: it sleeps at its spawn point, wakes
// the whole group when the player comes near, attacks only while it holds the group's ticket and
// walks home when the group is sent home. States "Idle" (current from construction),
// "GoToPlayer", "Attack", "DoPath", "Die", "Reset", "Stunned", "PurificationState". Placed
// without a group it wakes and attacks on its own.
class BasicEnemyTicketMachine : public BasicEnemyCore
{
    VORLUNE_TYPE(BasicEnemyTicketMachine, "StateMachine")

public:
    BasicEnemyTicketMachine();
    // Leaves its group first, so a group torn down later holds nothing freed.
    ~BasicEnemyTicketMachine() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // A factory machine with the sixteen tuning values.
    StateMachine* CloneMachine() override;
    // Hits without the first-contact cut, platforms remembered, then the current state's hook.
    void OnCollisionStarted(GameObject* other) override;
    void Initialize() override;
    // A shot stuns; then the switch and the Tick (the states draw).
    void Update() override;
    // Leaves the group; every state deleted.
    void Shutdown() override;
    bool Edit() override;

    // Another member stands closer in x than this collider's width on the side it faces.
    bool IsBlockedByGroupMember() const;
    // The player collider's centre nearer than the sleep range to the own collider's centre.
    bool PlayerWithinSleepRange() const;
    // The red sleep circle (while debug drawing is on, or always when forced).
    void DrawSleepRange(bool forced = false) const;
    void DrawAttackBox(bool forced = false) const;
    // Out of the group (and its ticket) now; nothing without one.
    void LeaveGroup();
    // Wakes the group (or, without one, this enemy alone).
    void WakeGroup();

    BasicTicketer* mTicketer = nullptr;
    float mSleepDetectionRange = 0.0f;
    glm::vec3 mSpawnPosition{0.0f, 0.0f, 0.0f};
    bool mHasTicket = false;
};
