#pragma once
#include <vector>

#include "Game/FinalBoss/Phase.h"

// Waves, and a pool of five rocks: one is dropped at a random x above the arena every interval
// and put away once it has fallen below the end height.
class Phase_FallingRocks : public Phase
{
public:
    static constexpr const char* kDisplayName = "Rocks Phase";
    static constexpr const char* kRockArchetype = "Rock";
    static constexpr int kPoolSize = 5;
    static constexpr float kDepth = 5.0f;

    void Initialize() override;
    void Update() override;
    void Edit() override;
    void Cleanup() override;
    void Start() override;
    void End() override;
    void ToJson(nlohmann::json& j) const override;
    // A negative "possible_width" reads as 0.
    void FromJson(const nlohmann::json& j) override;

    // Enables the rock at a random whole x within the band, above the arena centre.
    void Drop(const HeldObject& rock);

    int mNumberOfRocks = 0; // saved and edited; the pool is always five
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mEndHeight = 0.0f;
    std::vector<HeldObject> mRocks;
    float mInterval = 0.2f;
    float mRockTimer = 0.0f;
};
