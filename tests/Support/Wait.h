#pragma once
#include <functional>
#include <string>

#include <gtest/gtest.h>

// Waits that step the engine until what a test checks has happened. Each one returns as soon as
// its condition holds and, when it never does, fails with one message naming what it waited for.
namespace Wait
{
// Budget of a wait for something the simulation itself brings about (a state, a level, a hit):
// its frames are deterministic at the fixed frame time, so the budget is a count of frames.
constexpr int kFrames = 600;
// Budget of a wait for something from outside the frame loop (the X server, SDL's device list, a
// worker thread, another process): frames are stepped until this much wall time has passed, far
// above what an idle machine needs, so a machine under load or a sanitizer build still gets there.
constexpr double kOutsideSeconds = 30.0;

// Calls step until done answers true (asked before every step, so a condition already met costs no
// frame), at most maxFrames steps.
testing::AssertionResult StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what,
                                   const std::function<void()>& step);
// The same bounded by wall time instead: for a condition that comes from outside the stepped frames.
// The other side gets the processor between steps.
testing::AssertionResult StepUntilSeen(const std::function<bool()>& done, const std::string& what,
                                       const std::function<void()>& step, double seconds = kOutsideSeconds);
// Without stepping anything: a worker thread's or another process's result, polled.
testing::AssertionResult PollUntil(const std::function<bool()>& done, const std::string& what,
                                   double seconds = kOutsideSeconds);
} // namespace Wait
