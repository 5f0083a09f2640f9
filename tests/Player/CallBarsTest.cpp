#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/CallBars.h"
#include "Graphics/Renderable.h"
#include "Space/Scene.h"
#include "Support/PlayerRig.h"

namespace
{
// The fixture's bar: centre x -500, 250 wide.
constexpr float kLeftEdge = -625.0f;

TransformComponent* BarTransform()
{
    GameObject* bars = PlayerRig::FindInSpace("HUD", "CallBars");
    return bars ? bars->GetComponent<TransformComponent>() : nullptr;
}

float LeftEdge()
{
    TransformComponent* transform = BarTransform();
    return transform->GetWorldPosition().x - transform->GetWorldScale().x * 0.5f;
}

glm::vec4 BarColour()
{
    return PlayerRig::FindInSpace("HUD", "CallBars")->GetComponent<Renderable>()->GetColor();
}
} // namespace

// The fill follows game time, not frames; the last frame's width comes from the value before it
// is limited to the target.
TEST(CallBarsTest, SameFillForTheSameGameTimeAtAnyFrameRate)
{
    struct Rate
    {
        double frameTime;
        int framesFor03s;
    };
    for (const Rate rate : {Rate{1.0 / 60.0, 18}, Rate{1.0 / 30.0, 9}})
    {
        SCOPED_TRACE(rate.frameTime);
        PlayerRig rig;
        ASSERT_TRUE(rig.Started());
        CallBars* meter = PlayerRig::Meter();
        ASSERT_NE(meter, nullptr);
        meter->AddCall(CallBars::kPurification);
        rig.Step(rate.framesFor03s, {}, rate.frameTime);
        EXPECT_NEAR(meter->GetValue(), 6.0f, 1e-3f);
        EXPECT_TRUE(meter->IsAnimating());

        // The rest of the way, frame by frame, with the bar's own arithmetic.
        const float dt = static_cast<float>(rate.frameTime);
        float value = meter->GetValue();
        float width = BarTransform()->GetWorldScale().x;
        while (value < 13.0f)
        {
            value += 20.0f * dt;
            width = value * 0.01f * 250.0f;
            rig.Step(1, {}, rate.frameTime);
        }
        EXPECT_FLOAT_EQ(meter->GetValue(), 13.0f);
        EXPECT_FALSE(meter->IsAnimating());
        EXPECT_FLOAT_EQ(BarTransform()->GetWorldScale().x, width);
        EXPECT_NEAR(LeftEdge(), kLeftEdge, 1e-3f);
    }
}

TEST(CallBarsTest, TargetIsCappedAndUnknownIncrementsAreRefused)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    CallBars* meter = PlayerRig::Meter();
    for (int i = 0; i < 8; ++i)
        meter->AddCall(CallBars::kPurification);
    EXPECT_FLOAT_EQ(meter->GetTarget(), 99.0f);

    for (int index : {-1, 3})
    {
        meter->mTarget = 10.0f;
        meter->AddCall(index);
        EXPECT_FLOAT_EQ(meter->GetTarget(), 10.0f) << index;
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith("CallBars: increment " + std::to_string(index) + " refused").size(), 1u);
    }
}

// Tints from the shown fill (from 35, 68 and 97 on), levels strictly above 35, 68 and 98.
TEST(CallBarsTest, TintsAndLevelsAtTheThresholds)
{
    struct Case
    {
        float fill;
        float lift;
        int level;
    };
    const std::vector<Case> cases = {{30, 0.0f, 0}, {35, 0.1f, 0}, {36, 0.1f, 1}, {68, 0.3f, 1}, {69, 0.3f, 2},
                                     {97, 0.5f, 2}, {98, 0.5f, 2}, {99, 0.5f, 3}};
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    CallBars* meter = PlayerRig::Meter();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fill);
        meter->mValue = meter->mTarget = c.fill;
        meter->mAnimating = true;
        rig.Step(1);
        EXPECT_FLOAT_EQ(meter->GetValue(), c.fill);
        const glm::vec4 colour = BarColour();
        EXPECT_FLOAT_EQ(colour.r, 1.0f + c.lift);
        EXPECT_FLOAT_EQ(colour.g, 1.0f);
        EXPECT_FLOAT_EQ(colour.b, 1.0f + c.lift);
        EXPECT_FLOAT_EQ(colour.a, 1.0f);

        EXPECT_EQ(meter->ConsumeCall(), c.level);
        EXPECT_TRUE(meter->IsAnimating());
        const float left = c.level == 0 ? c.fill : 0.0f;
        EXPECT_FLOAT_EQ(meter->GetValue(), left);
        EXPECT_FLOAT_EQ(meter->GetTarget(), left);
        // The next frame finds the value at the target: a spent bar is one frame's fill wide with
        // the base colour; a kept charge does not move.
        rig.Step(1);
        EXPECT_FLOAT_EQ(meter->GetValue(), left);
        if (c.level > 0)
        {
            EXPECT_FLOAT_EQ(BarTransform()->GetWorldScale().x, 20.0f * static_cast<float>(1.0 / 60.0) * 0.01f * 250.0f);
            EXPECT_FLOAT_EQ(BarColour().r, 1.0f);
        }
    }
}

// The left edge is where the authored full bar's was, after a second start and after the level is
// saved mid-fill and started again from the saved file.
TEST(CallBarsTest, LeftEdgeKeptAcrossRestartsAndSaves)
{
    nlohmann::json saved;
    {
        PlayerRig rig;
        ASSERT_TRUE(rig.Started());
        EXPECT_NEAR(LeftEdge(), kLeftEdge, 1e-3f);
        EXPECT_FLOAT_EQ(BarTransform()->GetWorldScale().x, 0.0f);
        CallBars* meter = PlayerRig::Meter();
        meter->AddCall(CallBars::kPurification);
        rig.Step(20);
        ASSERT_GT(BarTransform()->GetWorldScale().x, 10.0f);
        EXPECT_NEAR(LeftEdge(), kLeftEdge, 1e-3f);

        meter->Initialize();
        EXPECT_NEAR(LeftEdge(), kLeftEdge, 1e-3f);
        EXPECT_FLOAT_EQ(BarTransform()->GetWorldScale().x, 0.0f);
        rig.Step(20);
        ASSERT_GT(BarTransform()->GetWorldScale().x, 10.0f);
        Scene::Instance()->ToJson(saved);
    }
    PlayerRig again([&](nlohmann::json& level) { level = saved; });
    ASSERT_TRUE(again.Started());
    EXPECT_NEAR(LeftEdge(), kLeftEdge, 1e-3f);
    EXPECT_FLOAT_EQ(PlayerRig::Meter()->GetValue(), 0.0f) << "the charge is not saved";
}
