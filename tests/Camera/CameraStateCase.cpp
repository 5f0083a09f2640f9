/*
 * Runs one table row on a live camera machine: it leaves the state under test, places the scene,
 * enters the state, steps the frames and compares camera and view with the row, to within 0.01.
 */
#include "CameraStateCase.h"

#include <gtest/gtest.h>

#include "CameraTestLevel.h"
#include "Game/Camera/CameraMachine.h"

void RunCameraStateCase(CameraTestLevel& level, const std::string& state, const CameraStateCase& row)
{
    SCOPED_TRACE(row.name);
    CameraMachine* machine = level.Machine();
    ASSERT_NE(machine, nullptr);
    // The parking state must differ from the one under test, so the static state is parked in
    // CameraFollowStatic.
    machine->ChangeState(state == "CameraStaticState" ? "CameraFollowStatic" : "CameraStaticState");
    level.Step(1);
    machine->mEffects.clear();
    level.PlaceCamera(row.camera);
    level.PlacePlayer(row.player);
    level.SetViewSize(row.view);
    machine->mTransitionTime = row.transitionTime;
    // Runs before the request, so its values are in place when the state is entered.
    if (row.setUp)
        row.setUp(*machine);
    machine->ChangeState(state);
    level.Step(row.frames);
    ASSERT_EQ(machine->GetCurrentStateName(), state);
    const glm::vec3 c = level.CameraPosition();
    const glm::vec2 v = level.ViewSize();
    constexpr float kTolerance = 0.01f;
    EXPECT_NEAR(c.x, row.expectedCamera.x, kTolerance);
    EXPECT_NEAR(c.y, row.expectedCamera.y, kTolerance);
    EXPECT_NEAR(c.z, row.expectedCamera.z, kTolerance);
    EXPECT_NEAR(v.x, row.expectedView.x, kTolerance);
    EXPECT_NEAR(v.y, row.expectedView.y, kTolerance);
    if (row.check)
        row.check(*machine);
}
