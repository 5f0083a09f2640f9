/*
 * Repeats a check until it holds or its budget runs out. StepUntil counts frames, StepUntilSeen
 * measures wall time, and PollUntil is StepUntilSeen with a 1 ms sleep as its step. A spent budget
 * ends in Missed, which words the failure.
 */
#include "Support/Wait.h"

#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

testing::AssertionResult Missed(const std::string& what, const std::string& budget)
{
    return testing::AssertionFailure() << "waited for " << what << " " << budget << ", and it never came";
}
} // namespace

namespace Wait
{
testing::AssertionResult StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what,
                                   const std::function<void()>& step)
{
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        if (done())
            return testing::AssertionSuccess();
        step();
    }
    // The loop asks before each step, so what the last step brought about is seen only here; with
    // maxFrames 0 this is the sole check.
    if (done())
        return testing::AssertionSuccess();
    return Missed(what, "for " + std::to_string(maxFrames) + " frames");
}

testing::AssertionResult StepUntilSeen(const std::function<bool()>& done, const std::string& what,
                                       const std::function<void()>& step, double seconds)
{
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    int frames = 0;
    while (!done())
    {
        // The time is looked at only after a failed check, so a condition that already holds
        // succeeds even with 0 seconds. A long step can overrun the end, since nothing interrupts
        // it.
        if (Clock::now() > end)
            return Missed(what, "for " + std::to_string(seconds) + " s (" + std::to_string(frames) + " frames)");
        step();
        ++frames;
        // Whatever it waits for runs on another thread or in another process.
        std::this_thread::yield();
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult PollUntil(const std::function<bool()>& done, const std::string& what, double seconds)
{
    return StepUntilSeen(done, what, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, seconds);
}
} // namespace Wait
