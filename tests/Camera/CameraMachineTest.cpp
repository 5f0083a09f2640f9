#include <gtest/gtest.h>

#include "CameraTestLevel.h"
#include "Engine/State.h"
#include "Game/Camera/CameraMachine.h"

namespace
{
TEST(CameraMachine, StartsInTheIdleFollowStateAndFollows)
{
    CameraTestLevel level;
    ASSERT_TRUE(level.Started());
    CameraMachine* machine = level.Machine();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetCurrentStateName(), "CameraFollowStateIdle");
    level.PlacePlayer({1000.0f, 0.0f});
    level.Step(10);
    EXPECT_GT(level.CameraPosition().x, 0.0f);
}
} // namespace
namespace
{
TEST(CameraMachine, TwoStarts)
{
    for (int i = 0; i < 3; ++i)
    {
        CameraTestLevel level;
        ASSERT_TRUE(level.Started());
        level.Step(10);
    }
}
} // namespace
