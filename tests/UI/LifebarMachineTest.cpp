#include <vector>

#include <gtest/gtest.h>

#include "Game/UI/LifebarMachine.h"

namespace
{
// A bar 250 wide centred at x 0 (left edge -125) and an end cap 20 wide.
TEST(LifebarMachineTest, WidthFollowsHealthWithTheLeftEdgeKept)
{
    struct Case
    {
        const char* what;
        float health, initial;
        bool laidOut;
        float width, barX, endX;
    };
    const std::vector<Case> cases = {
        {"full", 10, 10, true, 250, 0, 135},
        {"half", 5, 10, true, 125, -62.5f, 10},
        {"empty", 0, 10, true, 0, -125, -115},
        {"below zero", -2, 10, true, 0, -125, -115},
        {"above initial", 15, 10, true, 375, 62.5f, 260},
        {"no initial health", 5, 0, false, 0, 0, 0},
        {"negative initial health", 5, -1, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LifebarMachine::Layout layout{};
        ASSERT_EQ(LifebarMachine::ComputeLayout(250, 0, 20, c.health, c.initial, layout), c.laidOut);
        if (!c.laidOut)
            continue;
        EXPECT_FLOAT_EQ(layout.mWidth, c.width);
        EXPECT_FLOAT_EQ(layout.mBarX, c.barX);
        EXPECT_FLOAT_EQ(layout.mEndX, c.endX);
        EXPECT_FLOAT_EQ(layout.mBarX - layout.mWidth / 2, -125.0f) << "left edge";
        EXPECT_FLOAT_EQ(layout.mEndX - 10, layout.mBarX + layout.mWidth / 2) << "end cap on the right end";
    }
}

TEST(LifebarMachineTest, StartsInItsOnlyState)
{
    LifebarMachine machine;
    EXPECT_EQ(machine.GetName(), "LifebarMachine");
    EXPECT_EQ(machine.GetCurrentStateName(), "LifebarNormal");
    ASSERT_EQ(machine.GetStates().size(), 1u);
}
} // namespace
