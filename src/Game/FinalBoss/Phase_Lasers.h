#pragma once
#include <vector>

#include "Game/FinalBoss/Phase.h"

// Waves, and three vertical beams on the first three platforms: every interval either the middle
// beam or both outer ones are warned, widen (not colliding yet), stay at full width (colliding),
// and narrow again. With fewer than three platforms the hazard stays off.
class Phase_Lasers : public Phase
{
public:
    static constexpr const char* kDisplayName = "Lasers Phase";
    static constexpr const char* kBeamArchetype = "LaserCool";
    static constexpr float kBeamDepth = 16.0f;
    static constexpr float kMarkerDepth = 15.0f;
    static constexpr float kBeamHeight = 1000.0f;

    void Initialize() override;
    void Update() override;
    void Edit() override;
    void Cleanup() override;
    void End() override;
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;

    // The beam indices of the running pattern: the middle one, or both outer ones.
    std::vector<size_t> PatternBeams() const;

    float mFullWidth = 0.0f;
    float mInterval = 0.0f;
    float mCycleTimer = 0.0f;
    bool mStaying = false;
    float mStayTime = 2.0f;
    float mStayTimer = 0.0f;
    int mPattern = 0;
    bool mArmed = true;
    bool mGrowing = true;
    bool mWarning = false;
    float mAdviseTime = 1.0f;
    float mAdviseTimer = 0.0f;
    std::vector<HeldObject> mBeams;
    std::vector<HeldObject> mBeamMarkers;

private:
    void UpdateBeams();
    // Every beam of the pattern to the width, keeping its height.
    void SetPatternWidth(float width);
    float FirstPatternWidth() const;
    void SetPatternIgnored(bool ignored);
};
