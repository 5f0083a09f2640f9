/*
 * Pins down how the camera states move the camera and size the view, with one table of rows per
 * state. A test builds its rows, together with a small function that writes the state's
 * parameters, and RunTable plays them in order on a single running level. Expected values are
 * written as formulas over frames of 1/60 s, so a row shows what fraction of a gap or blend has
 * been covered.
 */
#include <vector>

#include <gtest/gtest.h>

#include "CameraStateCase.h"
#include "CameraTestLevel.h"
#include "Game/Camera/CameraArenaState.h"
#include "Game/Camera/CameraFollowStateIdle.h"
#include "Game/Camera/CameraFollowStatic.h"
#include "Game/Camera/CameraHoverboardState.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/CameraPurificationState.h"
#include "Game/Camera/CameraStaticState.h"

namespace
{
const glm::vec2 kFullView{1280.0f, 720.0f};
const glm::vec2 kHalfView{640.0f, 360.0f};

// Rows share one level and its state objects, so a row's set-up has to write whatever an earlier
// row could have left changed.
void RunTable(const char* state, const std::vector<CameraStateCase>& rows)
{
    CameraTestLevel level;
    ASSERT_TRUE(level.Started());
    for (const CameraStateCase& row : rows)
        RunCameraStateCase(level, state, row);
}

CameraFollowStateIdle& Follow(CameraMachine& m)
{
    return *m.FindCameraState<CameraFollowStateIdle>();
}

// The follow state as every row finds it: no offset yet, not still, no look-down.
std::function<void(CameraMachine&)> FollowWith(std::function<void(CameraMachine&, CameraFollowStateIdle&)> more = {})
{
    // The returned function outlives this call, so it holds its own copy of more. That step runs
    // after the resets, which lets a row start with, say, a stillness of 1 second.
    return [more](CameraMachine& m) {
        CameraFollowStateIdle& follow = Follow(m);
        follow.mCurrentYOffset = 0.0f;
        follow.mStillnessTimer = 0.0f;
        m.mLookDown = false;
        if (more)
            more(m, follow);
    };
}

std::function<void(CameraMachine&)> LookDownIs(bool set)
{
    return [set](CameraMachine& m) { EXPECT_EQ(m.mLookDown, set); };
}

// After one frame of T = 1 the offset has ramped to 1/60 / 0.5 of 125.
constexpr float kRampedOffset = 125.0f / 30.0f;

TEST(CameraStates, FollowStateIdleChasesSettlesAndLooksDown)
{
    // With the player at y -200, beyond a quarter of the 720 high view (180), the flag is cleared
    // in a frame that still shifts the camera by 22.5. At -600 the flag stays set but the ordinary
    // chase runs.
    auto lookDown = [](CameraMachine& m, CameraFollowStateIdle&) { m.mLookDown = true; };
    // Chasing covers 5% of the x gap a frame, 15 of 300, and 10% of the y gap when the player is
    // far above: 0.1 * (300 + 4.1667) = 30.4167. Settling eases y by 5% and leaves x alone until
    // the player has been off-centre for over a second. In the last row the offset reaches 83.3333
    // in one frame and y goes 4.1667, 8.1250, 11.8854, each frame closing 5% of what is left.
    RunTable(
        "CameraFollowStateIdle",
        {
            {"far to the right: chase on x", {0, 0, 20}, {300, 0}, kFullView, 1.0f, FollowWith(), 1,
             {15, 0.05f * kRampedOffset, 20}, kFullView},
            {"far above: the harder chase on y", {0, 0, 20}, {0, 300}, kFullView, 1.0f, FollowWith(), 1,
             {0, 0.1f * (300 + kRampedOffset), 20}, kFullView},
            {"a chase puts the camera at depth 20", {0, 0, 5}, {300, 0}, kFullView, 1.0f, FollowWith(), 1,
             {15, 0.05f * kRampedOffset, 20}, kFullView},
            {"near: settle eases toward the offset height, depth kept", {0, 0, 5}, {50, 0}, kFullView, 1.0f,
             FollowWith(), 1, {0, 0.05f * kRampedOffset, 5}, kFullView},
            {"off-centre for over a second: recentre by 5%", {0, 0, 20}, {50, 0}, kFullView, 1.0f,
             FollowWith([](CameraMachine&, CameraFollowStateIdle& f) { f.mStillnessTimer = 1.0f; }), 1,
             {2.5f, 0.05f * kRampedOffset, 20}, kFullView},
            {"a gap below 10 is never closed", {0, 0, 20}, {8, 0}, kFullView, 1.0f,
             FollowWith([](CameraMachine&, CameraFollowStateIdle& f) { f.mStillnessTimer = 5.0f; }), 1,
             {0, 0.05f * kRampedOffset, 20}, kFullView,
             [](CameraMachine& m) { EXPECT_EQ(Follow(m).mStillnessTimer, 0.0f); }},
            {"look-down while chasing: 22.5 down", {0, 0, 20}, {300, 0}, kFullView, 1.0f, FollowWith(lookDown), 1,
             {15, -22.5f, 20}, kFullView, LookDownIs(true)},
            {"look-down while settling: 22.5 down", {0, 0, 20}, {0, 50}, kFullView, 1.0f, FollowWith(lookDown), 1,
             {0, -22.5f, 20}, kFullView, LookDownIs(true)},
            {"look-down released once the player is a quarter view away", {0, 0, 20}, {0, -200}, kFullView, 1.0f,
             FollowWith(lookDown), 1, {0, -22.5f, 20}, kFullView, LookDownIs(false)},
            {"target 450 or more away: no look-down", {0, 0, 20}, {0, -600}, kFullView, 1.0f, FollowWith(lookDown),
             1, {0, 0.1f * (-600 + kRampedOffset), 20}, kFullView, LookDownIs(true)},
            {"view blends from the size at Enter to the focus size", {0, 0, 20}, {0, 0}, kHalfView, 1.0f,
             FollowWith(), 1, {0, 0.05f * kRampedOffset, 20}, {640 + 640 / 60.0f, 360 + 6}},
            {"zero transition time: offset and view kept", {0, 0, 20}, {0, 0}, kHalfView, 0.0f,
             FollowWith([](CameraMachine&, CameraFollowStateIdle& f) { f.mCurrentYOffset = 40.0f; }), 1,
             {0, 2, 20}, kHalfView, [](CameraMachine& m) { EXPECT_EQ(Follow(m).mCurrentYOffset, 40.0f); }},
            // T = 0.05: the offset ramps for 0.025 s (one frame, to 2/3 of 125) and then holds; the view
            // writes at progress 1/3 and 2/3 and stops there.
            {"the ramp stops at half the transition time", {0, 0, 20}, {0, 0}, kHalfView, 0.05f, FollowWith(), 3,
             {0, 11.8854f, 20}, {640 + 640 * 2 / 3.0f, 600},
             [](CameraMachine& m) { EXPECT_NEAR(Follow(m).mCurrentYOffset, 250 / 3.0f, 0.01f); }},
        });
}

std::function<void(CameraMachine&)> StaticFocus(glm::vec2 position, glm::vec2 size)
{
    // The point's z is 0, yet the rows expect the camera to keep its own depth: only x and y of
    // the focus take part in the blend.
    return [position, size](CameraMachine& m) {
        auto* state = m.FindCameraState<CameraStaticState>();
        state->mFocusPosition = {position, 0.0f};
        state->mFocusSize = size;
    };
}

TEST(CameraStates, StaticStateBlendsToItsPointAndStays)
{
    const auto focus = StaticFocus({300, 200}, kHalfView);
    // With T = 1 the blend takes 60 frames: one frame covers 300 / 60 = 5 on x and 30 frames cover
    // half. The row of 200 frames runs well past the end, and the player at (500, 500) does not
    // draw the camera away.
    RunTable("CameraStaticState",
             {
                 {"one frame", {0, 0, 20}, {0, 0}, kFullView, 1.0f, focus, 1, {5, 200 / 60.0f, 20},
                  {1280 - 640 / 60.0f, 714}},
                 {"half way", {0, 0, 20}, {0, 0}, kFullView, 1.0f, focus, 30, {150, 100, 20}, {960, 540}},
                 {"the camera keeps its depth", {0, 0, 7}, {0, 0}, kFullView, 1.0f, focus, 30, {150, 100, 7},
                  {960, 540}},
                 {"stays where the blend left it", {0, 0, 20}, {500, 500}, kFullView, 1.0f, focus, 200,
                  {300, 200, 20}, kHalfView},
                 {"zero transition time: no move, no zoom", {0, 0, 20}, {0, 0}, kFullView, 0.0f, focus, 5,
                  {0, 0, 20}, kFullView},
             });
}

TEST(CameraStates, HoverboardStateFollowsTightly)
{
    auto focus = [](glm::vec2 size) {
        return [size](CameraMachine& m) { m.FindCameraState<CameraHoverboardState>()->mFocusSize = size; };
    };
    // The position closes a tenth of the remaining gap each frame, so 30 frames cover 100 * (1 -
    // 0.0423911) = 95.7609. The view blends linearly instead: 30 of 60 frames toward a size of
    // zero leave half of it.
    RunTable("CameraHoverboardState",
             {
                 {"10% of the gap per frame, depth 20", {0, 0, 5}, {100, 50}, kFullView, 1.0f, focus(kHalfView), 1,
                  {10, 5, 20}, {1280 - 640 / 60.0f, 714}},
                 // 0.9^30 = 0.0423911
                 {"without a trigger's focus size the view shrinks toward nothing", {0, 0, 20}, {100, 50}, kFullView,
                  1.0f, focus({0, 0}), 30, {95.7609f, 47.8804f, 20}, kHalfView},
             });
}

TEST(CameraStates, FollowStaticHoldsItsHeight)
{
    auto at = [](float height) {
        return [height](CameraMachine& m) {
            auto* state = m.FindCameraState<CameraFollowStatic>();
            state->mHeight = height;
            state->mFocusSize = kFullView;
        };
    };
    // Height is not eased: y stands at the given value after one frame, even with the player at y
    // 900. The view grows by a sixtieth of the missing 640 x 360.
    RunTable("CameraFollowStatic",
             {
                 {"5% of the gap on x, fixed height", {0, 0, 20}, {100, 0}, kHalfView, 1.0f, at(300), 1, {5, 300, 20},
                  {640 + 640 / 60.0f, 366}},
                 {"depth 20", {0, 0, 3}, {100, 900}, kHalfView, 1.0f, at(-40), 1, {5, -40, 20},
                  {640 + 640 / 60.0f, 366}},
             });
}

// Bounds: left -100, right 200, bottom -50, top 60; view 800 x 450; Y offset 50.
std::function<void(CameraMachine&)> Arena(bool returning = false)
{
    return [returning](CameraMachine& m) {
        auto* arena = m.FindCameraState<CameraArenaState>();
        arena->SetArena({800, 450}, {0, 0}, 50, 100, 200, 50, 60);
        // Written for each row, because the state clears the flag itself, as the last row checks.
        arena->mReturn = returning;
    };
}

TEST(CameraStates, ArenaStateBlendsInAndClamps)
{
    // One of 60 blend frames from 1280 x 720 to 800 x 450: 480 / 60 = 8 and 270 / 60 = 4.5, giving
    // 1272 x 715.5.
    const glm::vec2 firstView{1280 - 480 / 60.0f, 720 - 270 / 60.0f};
    // Inside the bounds the camera goes straight to the player plus the Y offset, and an axis
    // whose target is out of bounds keeps its value: 30 + 50 = 80 is above the top of 60, so y
    // stays 10. From outside it first blends for 60 frames toward the nearer bound on each axis
    // that is out, (400, 100) heading for (200, 60); 62 frames get past that.
    RunTable(
        "CameraArenaState",
        {
            {"inside: the clamped follow at once", {10, 10, 20}, {50, 0}, kFullView, 1.0f, Arena(), 1, {50, 50, 20},
             firstView},
            {"player beyond both bounds: the camera stops", {10, 10, 20}, {300, 30}, kFullView, 1.0f, Arena(), 1,
             {10, 10, 20}, firstView},
            {"player beyond the top only", {10, 10, 20}, {50, 30}, kFullView, 1.0f, Arena(), 1, {50, 10, 20},
             firstView},
            {"outside above right: toward the corner", {400, 100, 20}, {0, 0}, kFullView, 1.0f, Arena(), 1,
             {400 - 200 / 60.0f, 100 - 40 / 60.0f, 20}, firstView},
            {"outside below left, depth kept", {-300, -100, 7}, {0, 0}, kFullView, 1.0f, Arena(), 1,
             {-300 + 200 / 60.0f, -100 + 50 / 60.0f, 7}, firstView},
            {"outside on x only: y aims at the centre", {-300, 0, 20}, {0, 0}, kFullView, 1.0f, Arena(), 1,
             {-300 + 200 / 60.0f, 0, 20}, firstView},
            {"after the entry blend: the clamped follow", {400, 100, 20}, {50, 0}, kFullView, 1.0f, Arena(), 62,
             {50, 50, 20}, {800, 450}},
            {"zero transition time: no entry blend, no zoom", {400, 100, 20}, {50, 0}, kFullView, 0.0f, Arena(), 1,
             {50, 50, 20}, kFullView},
            {"the return flag counts only in the final arena", {100, 40, 20}, {50, 0}, kFullView, 1.0f, Arena(true),
             1, {50, 50, 20}, firstView,
             [](CameraMachine& m) { EXPECT_FALSE(m.FindCameraState<CameraArenaState>()->mReturn); }},
        });
}

TEST(CameraStates, PurificationZoomsUnderTheBounce)
{
    auto purify = [](CameraMachine& m) {
        m.FindCameraState<CameraPurificationState>()->mReturnState = "CameraStaticState";
    };
    // The camera is 1 above the player on frames 1 and 30 and 1 below on frame 31, so y flips from
    // 51 to 49. The view loses 1/480 of its full size a frame: after 30 frames 1280 - 80 = 1200
    // and 720 - 45 = 675.
    RunTable("CameraPurificationState",
             {
                 {"first frame: above the player", {0, 0, 20}, {100, 50}, kFullView, 1.0f, purify, 1, {100, 51, 20},
                  {1280 - 640 / 240.0f, 720 - 360 / 240.0f}},
                 {"end of the rise", {0, 0, 20}, {100, 50}, kFullView, 1.0f, purify, 30, {100, 51, 20}, {1200, 675}},
                 {"below the player", {0, 0, 7}, {100, 50}, kFullView, 1.0f, purify, 31, {100, 49, 7},
                  {1280 - 1280 * 31 / 480.0f, 720 - 720 * 31 / 480.0f}},
             });
}
} // namespace
