/*
 * Checks how a layer's position follows from the camera's in a running level, and how its two
 * factors pass through JSON. The level tests step an engine and look at the object named "Layer",
 * in one of them with the camera taken out of the file first. The JSON test uses loose components
 * and counts console lines for bad values.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CameraTestLevel.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/ParallaxComponent.h"

namespace
{
TransformComponent* LayerTransform()
{
    return SteppedEngine::Find("Layer")->GetComponent<TransformComponent>();
}

TEST(ParallaxComponent, FollowsTheCameraByItsFactorsAtItsOwnDepth)
{
    CameraTestLevel level;
    ASSERT_TRUE(level.Started());
    // The camera holds still; the file's (999, 999) is replaced in the first frame.
    level.Machine()->mTransitionTime = 0.0f;
    level.Machine()->ChangeState("CameraStaticState");
    struct Case
    {
        glm::vec3 camera;
        glm::vec3 layer;
    };
    // The rows amount to factors of 0.5 across and 0.25 up: a camera at (200, 100) puts the layer
    // at (100, 25). Its z stays -5 whatever the camera's z is.
    const std::vector<Case> cases = {
        {{0, 0, 20}, {0, 0, -5}}, {{200, 100, 20}, {100, 25, -5}}, {{-80, -400, 3}, {-40, -100, -5}}};
    for (const Case& c : cases)
    {
        level.PlaceCamera(c.camera);
        level.Step(1);
        EXPECT_EQ(LayerTransform()->GetWorldPosition(), c.layer);
    }
}

TEST(ParallaxComponent, WithoutACameraTheLayerStays)
{
    CameraTestLevel level([](nlohmann::json& l) { CameraTestLevel::RemoveObject(l, "Camera"); });
    ASSERT_TRUE(level.Started());
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("ParallaxComponent on \"Layer\"").size(), 1u);
    level.Step(3);
    // The position from the file, untouched after three frames.
    EXPECT_EQ(LayerTransform()->GetWorldPosition(), glm::vec3(999, 999, -5));
}

TEST(ParallaxComponent, JsonHoldsOnlyTheTwoFactors)
{
    ParallaxComponent layer;
    // The "name" in the input must not rename the component.
    layer.FromJson(nlohmann::json{{"mRelativePositionX", 0.5}, {"mRelativePositionY", 0.25}, {"name", "Other"}});
    EXPECT_EQ(layer.GetName(), "ParallaxComponent");
    nlohmann::json written;
    layer.ToJson(written);
    EXPECT_EQ(written, (nlohmann::json{{"mRelativePositionX", 0.5}, {"mRelativePositionY", 0.25}}));

    struct Case
    {
        const char* json;
        size_t lines;
    };
    // One line for each factor of the wrong type, none for a missing one; in each case the factors
    // stay 0.
    const std::vector<Case> cases = {{R"({"mRelativePositionX": "half"})", 1},
                                     {R"({"mRelativePositionX": [0.5], "mRelativePositionY": true})", 2},
                                     {R"({})", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        const size_t before = Console::Instance()->Lines().size();
        ParallaxComponent read;
        read.FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(read.mRelativePositionX, 0.0f);
        EXPECT_EQ(read.mRelativePositionY, 0.0f);
        EXPECT_EQ(Console::Instance()->Lines().size(), before + c.lines);
    }
}
} // namespace
