/*
 * Measures and paces frames on a replaceable clock. StartFrame closes the previous frame through
 * EndFrame, which fixes the frame time and fps, and then marks the new start. Initialize must come
 * before the first EndFrame, since the maximum frame time is 0 until then.
 */
#include "Engine/FRC.h"

#include <SDL2/SDL.h>

namespace
{
FrameClock& CurrentClock()
{
    static FrameClock clock;
    return clock;
}
} // namespace

double GetTimeSeconds()
{
    // Whole seconds in integers first, so large counter values keep their precision.
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    // With frequency 10 and counter 25 this gives 5/10 + 2 = 2.5 seconds.
    const uint64_t counter = SDL_GetPerformanceCounter();
    return static_cast<double>(counter % frequency) / static_cast<double>(frequency) +
           static_cast<double>(counter / frequency);
}

FrameClock SetFrameClock(FrameClock clock)
{
    FrameClock previous = std::move(CurrentClock());
    CurrentClock() = std::move(clock);
    return previous;
}

double FrameClockNow()
{
    const FrameClock& clock = CurrentClock();
    return clock.now ? clock.now() : GetTimeSeconds();
}

void FrameClockSleep(uint32_t ms)
{
    const FrameClock& clock = CurrentClock();
    if (clock.sleepMs)
        clock.sleepMs(ms);
    else
        SDL_Delay(ms);
}

bool FRC::Initialize()
{
    mTargetFps = 60.0;
    mFps = 60.0;
    mDeltaTime = mMinFrameTime = mMaxFrameTime = 1.0 / 60.0;
    mFrameCount = 0.0;
    return true;
}

void FRC::Reset()
{
    // A zero count makes the next StartFrame skip EndFrame, so time spent before it is not
    // measured as a frame.
    mFrameCount = 0.0;
    mFps = mTargetFps;
    mDeltaTime = mMinFrameTime = 1.0 / mTargetFps;
}

void FRC::MarkFrameStart()
{
    mFrameStart = FrameClockNow();
}

void FRC::StartFrame()
{
    if (mFrameCount != 0.0)
        EndFrame();
    else
        mFrameCount = 1.0;
    MarkFrameStart();
}

double FRC::EndFrame()
{
    // A busy wait on purpose: sleeping overshoots the 1/60 s by a scheduler tick.
    do
    {
        mFrameEnd = FrameClockNow();
        mDeltaTime = mFrameEnd - mFrameStart;
    } while (mLimiterOn && mDeltaTime < mMinFrameTime);

    // A 0.05 s frame is cut to 1/60 s (60 fps), or to 1/180 s (180 fps) in slow motion.
    if (mDeltaTime > mMaxFrameTime)
    {
        const bool slowMotion = mSlowMotionSource && mSlowMotionSource() != 0;
        mDeltaTime = slowMotion ? mMaxFrameTime * kSlowMotionFactor : mMaxFrameTime;
    }
    mFps = 1.0 / mDeltaTime;
    mFrameCount += 1.0;
    return mFps;
}
