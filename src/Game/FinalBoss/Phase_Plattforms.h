#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "Game/FinalBoss/Phase.h"

// Waves, and a spike on every platform: every interval a random platform is warned, then its
// spike rises by its own height out of the platform and sinks back. Built for three platforms:
// with fewer the hazard stays off.
class Phase_Plattforms : public Phase
{
public:
    static constexpr const char* kDisplayName = "Plattforms Phase";
    static constexpr const char* kSpikeArchetype = "Spike";
    static constexpr float kDepth = 14.0f;

    void Initialize() override;
    void Update() override;
    void Edit() override;
    void Cleanup() override;
    void Start() override;
    void End() override;
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;

    std::vector<HeldObject> mSpikes;
    float mSpikeTimer = 0.0f;
    float mInterval = 1.0f;
    int mChosenPlatform = 0;
    bool mCycleRunning = false;
    bool mRising = true;
    glm::vec3 mSpikeTarget{0.0f};
    std::vector<HeldObject> mSpikeMarkers;
    bool mWarning = false;
    float mAdviseTime = 1.0f;
    float mAdviseTimer = 0.0f;

private:
    void UpdateSpikes();
    void StartCycle();
    glm::vec3 RestPosition() const;
};
