/*
 * Runs camera effects in a stepped level and compares the camera position and the machine's effect
 * list after exact numbers of frames. StillCamera first parks the camera in a state that does not
 * move it, so a change of position comes from the effect under test. An effect enters through
 * AddEffect or the held G key, advances with each level step, and leaves mEffects when its time is
 * exceeded, not when it is merely reached. The frame counts rest on 60 frames per second and on
 * that strict comparison.
 */
#include <vector>

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include "CameraTestLevel.h"
#include "Engine/Console.h"
#include "Game/Camera/CameraEffect.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/CameraStaticState.h"
#include "Platform/Random.h"

namespace
{
// A level whose camera stands still: the static state with no transition moves nothing.
class StillCamera
{
public:
    StillCamera()
    {
        // A non-fatal check, because googletest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(mLevel.Started());
        machine = mLevel.Machine();
        // The transition time has to be zero before the step that carries out the switch. The
        // camera is placed only after that step, so kStart is where the effects find it.
        machine->mTransitionTime = 0.0f;
        machine->ChangeState("CameraStaticState");
        mLevel.Step(1);
        mLevel.PlaceCamera(kStart);
        mLevel.PlacePlayer({100.0f, 50.0f});
    }

    // Non-zero on each axis, so a camera reset to the origin would not pass for one put back here.
    static constexpr glm::vec3 kStart{40.0f, -30.0f, 20.0f};
    CameraTestLevel mLevel;
    CameraMachine* machine = nullptr;
};

TEST(CameraEffect, ShakeStepsByTheSeededDrawsAndReturnsExactly)
{
    StillCamera still;
    Random::Seed(1234);
    std::vector<int> draws;
    for (int i = 0; i < 40; ++i)
        draws.push_back(Random::Next());
    // Seeding again rewinds the generator, so the shake draws the numbers just recorded. Another
    // draw between here and the steps would shift the pairs and break the expected path.
    Random::Seed(1234);

    still.machine->AddEffect(CameraEffect(CameraEffect::kStoppableShake, 0.1f, 3.0f));
    glm::vec3 expected = StillCamera::kStart;
    // 0.1 s: five frames of steps; the sixth reaches the duration and puts the camera back.
    for (int frame = 0; frame < 5; ++frame)
    {
        SCOPED_TRACE(frame);
        // Each frame uses two draws, the even one for x and the odd one for y, and the offsets add
        // up. A draw of 25 gives 25 % 21 - 10 = -6, which moves the camera by 3 * -6 * 0.1 = -1.8
        // units.
        expected.x += 3.0f * static_cast<float>(draws[2 * frame] % 21 - 10) * 0.1f;
        expected.y += 3.0f * static_cast<float>(draws[2 * frame + 1] % 21 - 10) * 0.1f;
        still.mLevel.Step(1);
        EXPECT_NEAR(still.mLevel.CameraPosition().x, expected.x, 1e-3f);
        EXPECT_NEAR(still.mLevel.CameraPosition().y, expected.y, 1e-3f);
        EXPECT_EQ(still.mLevel.CameraPosition().z, 20.0f);
    }
    still.mLevel.Step(1);
    // Compared exactly: the saved position is written back, as summing the steps in reverse could
    // leave rounding errors.
    EXPECT_EQ(still.mLevel.CameraPosition(), StillCamera::kStart);
    // Six frames of time make exactly 0.1 here: the record stays a frame more, then goes.
    still.mLevel.Step(1);
    EXPECT_EQ(still.mLevel.CameraPosition(), StillCamera::kStart);
    EXPECT_TRUE(still.machine->mEffects.empty());
}

TEST(CameraEffect, OnlyOneEffectRunsAndRequestsAreNotQueued)
{
    StillCamera still;
    still.machine->AddEffect(CameraEffect(CameraEffect::kStoppableShake, 0.1f, 1.0f));
    still.machine->AddEffect(CameraEffect(CameraEffect::kShake, 5.0f, 1.0f));
    ASSERT_EQ(still.machine->mEffects.size(), 1u);
    EXPECT_EQ(still.machine->mEffects[0].mType, CameraEffect::kStoppableShake);
    // Ten frames outlast the 0.1 s shake. A queued second request would last 5 s and still be in
    // the list.
    still.mLevel.Step(10);
    EXPECT_TRUE(still.machine->mEffects.empty()) << "the dropped request must not start afterwards";

    // A type without a function would never end: it is refused.
    const size_t lines = SteppedEngine::ConsoleLinesWith("camera effect type 7").size();
    still.machine->AddEffect(CameraEffect(7, 1.0f));
    EXPECT_TRUE(still.machine->mEffects.empty());
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("camera effect type 7").size(), lines + 1);
}

TEST(CameraEffect, StopShakesEndsOnlyTypeOne)
{
    struct Case
    {
        int type;
        bool keptAfterStop;
    };
    const std::vector<Case> cases = {
        {CameraEffect::kStoppableShake, false},
        {CameraEffect::kShake, true},
        {CameraEffect::kBounce, true},
    };
    StillCamera still;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        still.mLevel.PlaceCamera(StillCamera::kStart);
        CameraEffect effect(c.type, 5.0f, 2.0f);
        // Set in every case, so the last check shows that a stopped shake returns the camera even
        // with this flag on.
        effect.mKeepPosition = true;
        still.machine->AddEffect(effect);
        still.mLevel.Step(3);
        ASSERT_EQ(still.machine->mEffects.size(), 1u);
        // Three frames are far below the 5 s duration, so a change in the list after this point
        // comes from StopShakes.
        const float elapsed = still.machine->mEffects[0].mElapsed;
        still.machine->StopShakes();
        EXPECT_EQ(still.machine->mEffects.size(), c.keptAfterStop ? 1u : 0u);
        if (c.keptAfterStop)
            EXPECT_GT(still.machine->mEffects[0].mElapsed, elapsed) << "one extra step";
        else
            EXPECT_EQ(still.mLevel.CameraPosition(), StillCamera::kStart);
        // A running effect blocks AddEffect, so one left over here would make the next case test
        // the wrong type.
        still.machine->mEffects.clear();
    }
}

TEST(CameraEffect, BounceHoldsTheCameraOnThePlayerWithHalvingPeriods)
{
    StillCamera still;
    CameraEffect bounce(CameraEffect::kBounce, 1.0f);
    still.machine->AddEffect(bounce);
    struct Row
    {
        int frame;
        float y; // player at (100, 50)
    };
    // Period 1 s with 0.5 s above; from frame 62 period 0.5 with 0.25 above.
    const std::vector<Row> rows = {{1, 51}, {30, 51}, {31, 49}, {61, 49}, {62, 51}, {76, 51}, {77, 49}};
    int at = 0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.frame);
        // Rows hold absolute frame numbers, so only the difference is stepped: from row 31 to row
        // 61 that is 30 frames.
        still.mLevel.Step(row.frame - at);
        at = row.frame;
        EXPECT_EQ(still.mLevel.CameraPosition(), glm::vec3(100.0f, row.y, 20.0f));
    }
    // Four times its duration, then the camera is put back where the bounce began.
    still.mLevel.Step(240 - at);
    // Frame 240 is exactly 4 s, which still counts as running; the next frame exceeds it and ends
    // the bounce.
    EXPECT_EQ(still.machine->mEffects.size(), 1u);
    still.mLevel.Step(1);
    EXPECT_TRUE(still.machine->mEffects.empty());
    EXPECT_EQ(still.mLevel.CameraPosition(), StillCamera::kStart);
}

TEST(CameraEffect, ElapsedEqualToTheDurationStaysOneMoreFrame)
{
    StillCamera still;
    CameraEffect shake(CameraEffect::kShake, static_cast<float>(SteppedEngine::kFrameTime), 1.0f);
    still.machine->AddEffect(shake);
    still.mLevel.Step(1);
    ASSERT_EQ(still.machine->mEffects.size(), 1u);
    // Exact equality holds because the duration is the same frame time that was added once to
    // zero.
    EXPECT_EQ(still.machine->mEffects[0].mElapsed, still.machine->mEffects[0].mDuration);
    still.mLevel.Step(1);
    EXPECT_TRUE(still.machine->mEffects.empty());
}

TEST(CameraEffect, HoldingGShakesInBursts)
{
    StillCamera still;
    still.mLevel.Engine().KeyDown(SDL_SCANCODE_G);
    still.mLevel.Step(1); // pressed, not yet held
    EXPECT_TRUE(still.machine->mEffects.empty());
    still.mLevel.Step(1);
    ASSERT_EQ(still.machine->mEffects.size(), 1u);
    EXPECT_EQ(still.machine->mEffects[0].mType, CameraEffect::kStoppableShake);
    EXPECT_FLOAT_EQ(still.machine->mEffects[0].mDuration, 0.3f);
    EXPECT_FLOAT_EQ(still.machine->mEffects[0].mIntensity, 3.0f);
    EXPECT_EQ(still.machine->mEffects[0].mSavedPosition, StillCamera::kStart);
    // 0.3 s ends in frame 19 of the burst (back at the start), and the next burst starts at once.
    still.mLevel.Step(18);
    ASSERT_EQ(still.machine->mEffects.size(), 1u);
    // The first burst frame plus 18 more make 19, and 19 / 60 s exceeds 0.3 s. The new burst saved
    // kStart, so the old one had put the camera back before the new one began.
    EXPECT_EQ(still.machine->mEffects[0].mSavedPosition, StillCamera::kStart);
    still.mLevel.Engine().KeyUp(SDL_SCANCODE_G);
    // Half a second outlasts the burst that is still running, and with the key up no other
    // follows.
    still.mLevel.Step(30);
    EXPECT_TRUE(still.machine->mEffects.empty());
    EXPECT_EQ(still.mLevel.CameraPosition(), StillCamera::kStart);
}
} // namespace
