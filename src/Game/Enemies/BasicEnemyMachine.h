#pragma once
#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Game/Enemies/ArenaLink.h"
#include "Game/Enemies/BasicEnemyCore.h"

class ArenaManager;

// The basic melee enemy: wanders while the player is far, patrols once it notices the player,
// chases and attacks what it sees, is knocked back by hits, stunned by shots, and ends in death
// or purification. Its tuning comes from its entry in the brain's "states".
class BasicEnemyMachine : public BasicEnemyCore
{
    VORLUNE_TYPE(BasicEnemyMachine, "StateMachine")

public:
    // The nine states; "DeChill" is current from the start, without its Enter.
    BasicEnemyMachine();

    void ToJson(nlohmann::json& j) const override;
    // Every key only when present; a key of the wrong type costs one console line and keeps its
    // value, the rest is still read.
    void FromJson(const nlohmann::json& j) override;
    // A factory machine with every tuning value copied.
    StateMachine* CloneMachine() override;
    void OnCollisionStarted(GameObject* other) override;
    void Initialize() override;
    // Debug boxes, the shot test, the switch and the current state's tick.
    void Update() override;
    bool Edit() override;

    void TurnAround() override;
    void LeaveArena() override;
    bool PlayerInViewBox() const override { return PlayerInRangeBox(mViewRange); }
    // The player's collider centre within its half size plus the detection margins of the centre.
    bool PlayerInDetectionBox() const;
    // Into the owner's space: view, attack and detection boxes and the patrol bounds.
    void DrawDebug() const;

    // Set by the arena that counts this enemy; gone with the arena.
    void SetArena(ArenaManager* arena) { mArena.Set(arena); }

    float mWanderingDistance = 0.0f;
    float mWanderingVelocity = 0.0f;
    float mWaitingTime = 0.0f;
    glm::vec2 mDetectRange{0.0f, 0.0f};
    bool mMoveInRange = false;
    float mRightRange = 0.0f;
    float mLeftRange = 0.0f;
    glm::vec2 mViewRange{0.0f, 0.0f}; // x signed by the facing
    ArenaLink mArena;
};
