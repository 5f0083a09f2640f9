#pragma once
#include <atomic>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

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
    // Reaches the checkpoint on the first overlap of the two objects' boxes.
    void Update() override;
    IComp* CloneComponent() const override;

    // Marks the checkpoint reached and posts the snapshot write (main thread, once per checkpoint).
    void Reach();
    // Asks for the last reached checkpoint's snapshot, or the current level, as the next level.
    static void Respawn();

    bool activated = false;
    int32_t own_num = 0;

    // Run-wide: the next number, whether a checkpoint was reached, and the last one reached.
    static int32_t sCounter;
    static bool sReached;
    static int32_t sLastNumber;
    // Snapshot writes not finished yet; a respawn waits for them.
    static std::atomic<int32_t> sPendingWrites;

private:
    GameObject* mPlayer = nullptr;
    TransformComponent* mTransform = nullptr;
    TransformComponent* mPlayerTransform = nullptr;
};
