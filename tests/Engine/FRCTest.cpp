#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "Engine/FRC.h"

namespace
{
// Paces the controller with a clock of its own: each reading takes the next listed time, and once
// the list is used up the clock advances by a fixed step per reading.
class FRCTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPrevious = SetFrameClock({[this] { return Read(); }, nullptr});
        frc.Initialize();
        frc.mLimiterOn = true;
        frc.mSlowMotionSource = [this] { return mSlowMotion; };
    }
    void TearDown() override
    {
        SetFrameClock(mPrevious);
        frc.mSlowMotionSource = nullptr;
        frc.Initialize();
    }
    double Read()
    {
        ++mReads;
        if (!mTimes.empty())
        {
            mNow = mTimes.front();
            mTimes.pop_front();
        }
        else
            mNow += mStep;
        return mNow;
    }
    FRC& frc = *FRC::Instance();
    FrameClock mPrevious;
    std::deque<double> mTimes;
    double mNow = 0.0;
    double mStep = 0.001;
    int mReads = 0;
    uint8_t mSlowMotion = 0;
};

constexpr double kSixtieth = 1.0 / 60.0;

struct FrameCase
{
    const char* label;
    bool limiter;
    uint8_t slowMotion;
    double frameEnd; // first reading after a frame start at 0
    double dt;
};
} // namespace

TEST_F(FRCTest, InitializeAndReset)
{
    EXPECT_EQ(frc.mTargetFps, 60.0);
    EXPECT_EQ(frc.mFps, 60.0);
    EXPECT_EQ(frc.mDeltaTime, 0.016666666666666666);
    EXPECT_EQ(frc.mMinFrameTime, 0.016666666666666666);
    EXPECT_EQ(frc.mMaxFrameTime, 0.016666666666666666);
    EXPECT_EQ(frc.mFrameCount, 0.0);

    frc.mTargetFps = 30.0;
    frc.mFrameCount = 12.0;
    frc.Reset();
    EXPECT_EQ(frc.mFrameCount, 0.0);
    EXPECT_EQ(frc.mFps, 30.0);
    EXPECT_EQ(frc.mDeltaTime, 1.0 / 30.0);
    EXPECT_EQ(frc.mMinFrameTime, 1.0 / 30.0);
    EXPECT_EQ(frc.mMaxFrameTime, kSixtieth); // the clamp stays
}

TEST_F(FRCTest, FrameTimeIsClampedToTheStep)
{
    const std::vector<FrameCase> cases = {
        {"long frame", true, 0, 0.050, kSixtieth},
        {"long frame in slow motion", true, 1, 0.050, kSixtieth * 0.3333333333333333},
        {"exactly a step in slow motion", true, 1, kSixtieth, kSixtieth},
        {"short frame, limiter off", false, 0, 0.005, 0.005},
        {"short frame, limiter off, slow motion", false, 1, 0.005, 0.005},
        {"long frame, limiter off", false, 0, 0.040, kSixtieth},
    };
    for (const FrameCase& c : cases)
    {
        frc.mLimiterOn = c.limiter;
        mSlowMotion = c.slowMotion;
        mTimes = {0.0, c.frameEnd};
        frc.MarkFrameStart();
        const double fps = frc.EndFrame();
        EXPECT_DOUBLE_EQ(frc.mDeltaTime, c.dt) << c.label;
        EXPECT_DOUBLE_EQ(frc.GetDeltaTime(), c.dt) << c.label;
        EXPECT_DOUBLE_EQ(fps, 1.0 / c.dt) << c.label;
        EXPECT_EQ(frc.mFrameEnd, c.frameEnd) << c.label;
    }
    EXPECT_EQ(frc.mFrameCount, static_cast<double>(cases.size()));
}

TEST_F(FRCTest, LimiterBusyWaitsToTheMinimumFrameTime)
{
    mTimes = {0.0};
    mStep = 0.001;
    frc.MarkFrameStart();
    mReads = 0;
    frc.EndFrame();
    // 1 ms per reading: it keeps reading until 17 ms have passed, and hands on the 1/60 s step.
    EXPECT_EQ(mReads, 17);
    EXPECT_NEAR(frc.mFrameEnd, 0.017, 1e-12);
    EXPECT_EQ(frc.mDeltaTime, frc.mMaxFrameTime);
}

TEST_F(FRCTest, StartFrameEndsThePreviousFrameFromTheSecondCallOn)
{
    frc.Reset();
    mTimes = {5.0};
    frc.StartFrame(); // fresh: no wait, only counts the first frame
    EXPECT_EQ(mReads, 1);
    EXPECT_EQ(frc.mFrameStart, 5.0);
    EXPECT_EQ(frc.mFrameCount, 1.0);

    mTimes = {5.030, 5.040};
    frc.StartFrame(); // ends the 30 ms frame, then starts the next one
    EXPECT_EQ(frc.mFrameCount, 2.0);
    EXPECT_DOUBLE_EQ(frc.mDeltaTime, kSixtieth);
    EXPECT_EQ(frc.mFrameEnd, 5.030);
    EXPECT_EQ(frc.mFrameStart, 5.040);
}

TEST(FrameClock, RealCounterMovesForward)
{
    const double a = GetTimeSeconds();
    const double b = GetTimeSeconds();
    EXPECT_GT(a, 0.0);
    EXPECT_GE(b, a);
    EXPECT_GE(FrameClockNow(), b); // no clock installed: the real counter
}
