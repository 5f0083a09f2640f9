#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/IBase.h"

// A countdown that components embed: it adds up the frame time and is finished once more than
// its maximum time has passed. It answers with IBase's type record.
class Timer : public IBase
{
public:
    Timer() = default;

    // Adds the frame time unless stopped.
    void Update();
    // Strict: a timer whose elapsed time equals the maximum is not finished yet.
    bool IsFinished() const { return mMaximumTime < mElapsed; }
    void Reset() { mElapsed = 0.0f; }
    void Resume() { mStopped = false; }
    float GetMaximumTime() const { return mMaximumTime; }
    void SetMaximumTime(float seconds) { mMaximumTime = seconds; }
    // The inspector's drag field for the maximum time; always false.
    bool EditMaximumTime(const std::string& label);

    // Only "MaximumTime"; FromJson reads it when present.
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;

    float mMaximumTime = 0.0f; // seconds
    float mElapsed = 0.0f;     // seconds
    bool mStopped = false;
};
