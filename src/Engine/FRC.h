#pragma once
#include <cstdint>
#include <functional>

#include "Core/IBase.h"
#include "Core/Singleton.h"

// Seconds on SDL's high-resolution counter.
double GetTimeSeconds();

// Where frame pacing reads the time and where the fixed pauses (the 500 ms after a window change)
// wait. The real clock is GetTimeSeconds and SDL_Delay; tests install a stepped clock and a wait
// that returns at once. An empty member means the real one.
struct FrameClock
{
    std::function<double()> now;
    std::function<void(uint32_t ms)> sleepMs;
};
// Installs clock and returns the one it replaces.
FrameClock SetFrameClock(FrameClock clock);
double FrameClockNow();
void FrameClockSleep(uint32_t ms);

// The frame-rate controller: holds every frame to 1/60 s by busy-waiting and fixes the frame time
// (dt) that every system reads during the next frame.
class FRC : public IBase, public Singleton<FRC>
{
    VORLUNE_TYPE(FRC, "IBase")
    friend Singleton<FRC>;

public:
    static constexpr double kSlowMotionFactor = 0.3333333333333333;

    // Target and fps 60, dt and both frame-time limits 1/60 s, frame count 0. Always true.
    virtual bool Initialize();
    // Ends the previous frame (unless none was counted yet), then marks the frame start.
    virtual void StartFrame();
    // Frame count 0, fps = target, dt = minimum frame time = 1 / target. Keeps the maximum.
    void Reset();
    void MarkFrameStart();
    // Waits out the frame (busy wait while the limiter is on), clamps dt and returns the new fps.
    double EndFrame();
    double GetDeltaTime() const { return mDeltaTime; }

    bool mLimiterOn = true;
    double mTargetFps = 60.0;
    double mFps = 0.0;
    double mDeltaTime = 0.0; // seconds
    double mFrameCount = 0.0;
    double mMinFrameTime = 0.0;
    double mMaxFrameTime = 0.0;
    double mFrameStart = 0.0;
    double mFrameEnd = 0.0;

    // The physics system's slow-motion byte (0 off, anything else on); empty reads as off.
    std::function<uint8_t()> mSlowMotionSource;

private:
    FRC() = default;
};
