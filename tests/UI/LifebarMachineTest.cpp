#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/Health.h"
#include "Game/UI/LifebarMachine.h"
#include "Space/Scene.h"
#include "Support/SteppedEngine.h"
#include "UiLevel.h"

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

// The bar in the HUD space, 200 wide at x 100 (left edge 0) in a parent scaled 1, with "LifeEnd"
// 20 wide; the player's health starts at 10.
std::string HudLevel(bool withPlayerHealth, bool withEnd)
{
    std::vector<nlohmann::json> player = {UiLevel::Transform(0, 0, 20, 40)};
    if (withPlayerHealth)
        player.push_back(UiLevel::Component("Health", {{"mHealth", 10.0}}));
    std::vector<nlohmann::json> hud = {
        UiLevel::CameraObject(2),
        UiLevel::Object("LifeBar", 2,
                        {UiLevel::Transform(100, 150, 200, 10, 5),
                         UiLevel::Component("BrainComponent", {{"states", {{{"name", "LifebarMachine"},
                                                                             {"enabled", true},
                                                                             {"mUID", 9000}}}}})})};
    if (withEnd)
        hud.push_back(UiLevel::Object("LifeEnd", 2, {UiLevel::Transform(-300, 150, 20, 30, 5)}));
    return UiLevel::Level({UiLevel::Space("Main", 1, true, {UiLevel::CameraObject(1), UiLevel::Object("Player", 1, player)}),
                           UiLevel::Space("HUD", 2, true, hud)});
}

TransformComponent* TransformOf(const char* objectName)
{
    GameObject* object = Scene::Instance()->FindObjectByName(objectName);
    return object ? object->GetComponent<TransformComponent>() : nullptr;
}

// Real frames: the bar follows the player's health from the first frame, only when it changes,
// and stands still while the game is paused. Both objects' x and the z of 0 are read back.
TEST(LifebarMachineTest, BarFollowsThePlayersHealth)
{
    SteppedEngine engine("Hud.lvl", HudLevel(true, true));
    ASSERT_TRUE(engine.Started());
    TransformComponent* bar = TransformOf("LifeBar");
    TransformComponent* end = TransformOf("LifeEnd");
    Health* health = SteppedEngine::Find("Player")->GetComponent<Health>();
    ASSERT_TRUE(bar && end && health);
    // At start the bar is 250 wide from the same left edge.
    EXPECT_FLOAT_EQ(bar->GetWorldScale().x, 250.0f);
    EXPECT_FLOAT_EQ(bar->GetWorldPosition().x, 125.0f);
    EXPECT_FLOAT_EQ(bar->GetWorldPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(end->GetWorldPosition().x, 260.0f);
    EXPECT_FLOAT_EQ(end->GetWorldPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(end->GetWorldPosition().y, 150.0f);

    struct Case
    {
        float health, width, barX, endX;
    };
    for (const Case& c : {Case{5, 125, 62.5f, 135}, Case{0, 0, 0, 10}, Case{-2, 0, 0, 10}, Case{15, 375, 187.5f, 385},
                          Case{10, 250, 125, 260}})
    {
        SCOPED_TRACE(c.health);
        health->mHealth = c.health;
        engine.Step();
        EXPECT_FLOAT_EQ(bar->GetWorldScale().x, c.width);
        EXPECT_FLOAT_EQ(bar->GetWorldPosition().x, c.barX);
        EXPECT_FLOAT_EQ(end->GetWorldPosition().x, c.endX);
    }

    // Unchanged health writes nothing: a bar moved by hand stays where it was put.
    bar->SetWorldPosition({40.0f, 150.0f, 0.0f});
    engine.Step();
    EXPECT_FLOAT_EQ(bar->GetWorldPosition().x, 40.0f);
    Settings::Instance()->mPaused = true;
    health->mHealth = 5;
    engine.Step();
    EXPECT_FLOAT_EQ(bar->GetWorldScale().x, 250.0f) << "paused";
    Settings::Instance()->mPaused = false;
    engine.Step();
    EXPECT_FLOAT_EQ(bar->GetWorldScale().x, 125.0f);
}

// Without the player's Health or without "LifeEnd" the bar runs as far as it can and never
// reads what is missing.
TEST(LifebarMachineTest, MissingPartsLeaveTheBarAsAuthored)
{
    {
        SteppedEngine engine("Hud.lvl", HudLevel(false, true));
        ASSERT_TRUE(engine.Started());
        engine.Step(3);
        EXPECT_FLOAT_EQ(TransformOf("LifeBar")->GetWorldScale().x, 200.0f);
        EXPECT_FLOAT_EQ(TransformOf("LifeBar")->GetWorldPosition().x, 100.0f);
        EXPECT_FLOAT_EQ(TransformOf("LifeEnd")->GetWorldPosition().x, -300.0f);
    }
    {
        SteppedEngine engine("Hud.lvl", HudLevel(true, false));
        ASSERT_TRUE(engine.Started());
        SteppedEngine::Find("Player")->GetComponent<Health>()->mHealth = 5;
        engine.Step();
        EXPECT_FLOAT_EQ(TransformOf("LifeBar")->GetWorldScale().x, 125.0f);
        EXPECT_FLOAT_EQ(TransformOf("LifeBar")->GetWorldPosition().x, 62.5f);
    }
}
} // namespace
