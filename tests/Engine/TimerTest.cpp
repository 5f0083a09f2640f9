/*
 * Steps timers by hand with a fixed frame time and checks when they finish, stop, restart and load
 * from JSON. Update reads the frame time from the shared FRC instance, so the fixture sets it
 * before a test and clears it afterwards.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/Timer.h"

namespace
{
// A quarter second is exact in binary, so sums such as 0.25 + 0.25 can be compared with EXPECT_EQ
// and need no tolerance.
class TimerTest : public ::testing::Test
{
protected:
    void SetUp() override { FRC::Instance()->mDeltaTime = 0.25; }
    void TearDown() override { FRC::Instance()->mDeltaTime = 0.0; }
};
} // namespace

TEST_F(TimerTest, FinishesOnlyOnceElapsedExceedsTheMaximum)
{
    Timer zero;
    EXPECT_FALSE(zero.IsFinished()); // 0 < 0 is false
    zero.Update();
    EXPECT_TRUE(zero.IsFinished());

    Timer half;
    half.SetMaximumTime(0.5f);
    half.Update();
    half.Update();
    EXPECT_EQ(half.mElapsed, 0.5f);
    EXPECT_FALSE(half.IsFinished()); // equal is not finished
    half.Update();
    EXPECT_TRUE(half.IsFinished());
    half.Update();
    EXPECT_EQ(half.mElapsed, 1.0f); // keeps counting after it finished
    half.Reset();
    EXPECT_EQ(half.mElapsed, 0.0f);
    EXPECT_FALSE(half.IsFinished());

    Timer never;
    EXPECT_FALSE(never.IsFinished()); // no Update, never finished
}

TEST_F(TimerTest, StoppedTimerAddsNothingUntilResumed)
{
    Timer t;
    t.mStopped = true;
    t.Update();
    EXPECT_EQ(t.mElapsed, 0.0f);
    t.Resume();
    t.Update();
    EXPECT_EQ(t.mElapsed, 0.25f);
}

TEST_F(TimerTest, JsonHoldsOnlyTheMaximumTime)
{
    Timer t;
    t.SetMaximumTime(0.1f);
    t.mElapsed = 3.0f;
    nlohmann::json j;
    t.ToJson(j);
    // 0.1f has no exact binary form; widened to double it prints as 0.10000000149011612.
    EXPECT_EQ(j.dump(), R"({"MaximumTime":0.10000000149011612})");
    EXPECT_EQ(t.GetType()->name, "IBase");

    Timer back;
    back.FromJson(j);
    EXPECT_EQ(back.GetMaximumTime(), 0.1f);
    EXPECT_EQ(back.mElapsed, 0.0f);

    back.FromJson(nlohmann::json::object()); // missing: kept
    EXPECT_EQ(back.GetMaximumTime(), 0.1f);

    const size_t lines = Console::Instance()->Lines().size();
    back.FromJson(nlohmann::json{{"MaximumTime", "soon"}}); // wrong type: kept, one line
    EXPECT_EQ(back.GetMaximumTime(), 0.1f);
    // Console keeps at most kMaxLines lines, so with a full list the count cannot grow and min
    // picks the cap.
    EXPECT_EQ(Console::Instance()->Lines().size(), std::min(lines + 1, Console::kMaxLines));
}
