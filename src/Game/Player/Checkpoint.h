#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class Collider;
class GameObject;
class TransformComponent;

// A respawn point. The first time the player overlaps it, it marks itself reached and snapshots
// the running scene as a level file in the checkpoint folder; Respawn switches to that snapshot.
class Checkpoint : public LogicComponent
{
    VORLUNE_TYPE(Checkpoint, "IComp")

public:
    Checkpoint() : LogicComponent("Checkpoint") {}

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Takes the next number of the run and finds the player ("Player" in the first space).
    void Initialize() override;
    // Reaches the checkpoint on the first overlap of its box with the player's collision box; the
    // glow goes out 2 s after.
    void Update() override;
    IComp* CloneComponent() const override;

    // Lights up, heals the player, snapshots the scene (built here, written by a pool task) and
    // marks the checkpoint reached (main thread, once per checkpoint).
    void Reach();
    // Asks for the last reached checkpoint's snapshot, once its write is over, or the current
    // level, as the next level. A snapshot that does not open falls back to the current level.
    static void Respawn();

    bool activated = false;
    int32_t own_num = 0;

    // Run-wide: the next number, whether a checkpoint was reached, and the last one reached.
    static int32_t sCounter;
    static bool sReached;
    static int32_t sLastNumber;
    float mActiveTime = 0.0f; // seconds since activation

private:
    GameObject* mPlayer = nullptr;
    TransformComponent* mTransform = nullptr;
    TransformComponent* mPlayerTransform = nullptr;
    Collider* mPlayerCollider = nullptr;
    // The snapshot last reported as not opening: a respawn asked every frame says so once.
    static std::string sReportedMissing;
};
