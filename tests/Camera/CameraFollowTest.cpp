/*
 * Adds a second camera object to the test level and checks how its CameraFollow component moves it
 * after the player. The level JSON is edited before loading, so the component starts from these
 * properties; later cases overwrite properties, positions and view size, step one frame and read
 * the result. Horizontal movement depends on the direction kept in the player body's spare value,
 * while the height is the player's plus an offset. The component keeps its speed and target
 * between frames, so cases sharing a level must reset them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CameraTestLevel.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraFollow.h"
#include "Graphics/CameraComponent.h"
#include "Physics/RigidBody.h"

namespace
{
nlohmann::json Float(const char* propertyName, float value)
{
    // The nested pairs become JSON objects: Float("mYOffset", 100) gives an object with the key
    // mYOffset, which holds Data 100 and Type 1.
    return {{propertyName, {{"Data", value}, {"Type", 1}}}};
}

// A second camera object, "FollowCam" at depth 30, that follows the player on its own.
void AddFollowCamera(nlohmann::json& level)
{
    // The cZCoord of 99 differs from the transform's depth of 30 on purpose, so a test can tell
    // which one is used. A transition speed of 0 leaves the view size alone until a test changes
    // it.
    nlohmann::json properties = nlohmann::json::array(
        {Float("mYOffset", 100), Float("cZCoord", 99), Float("mVelocity", 60), Float("mAcceleration", 600),
         Float("mMaxVelocity", 100), Float("mTransitionSpeed", 0)});
    // The order of the components matters: one test removes the CameraComponent by its index, 1.
    level["spaces"][0]["objects"].push_back(
        {{"name", "FollowCam"},
         {"mUID", 20},
         {"spaceId", 1},
         {"components",
          {{{"_type", "TransformComponent"},
            {"mUID", 21},
            {"name", "TransformComponent"},
            {"world_transform", {{"Orientation", 0.0}, {"Position", {0.0, 0.0, 30.0}}, {"Scale", {1.0, 1.0}}}}},
           {{"_type", "CameraComponent"}, {"mUID", 22}, {"name", "CameraComponent"}},
           {{"_type", "CameraFollow"}, {"mUID", 23}, {"name", "CameraFollow"}, {"Properties", properties}}}}});
}

CameraFollow* Follow()
{
    // Looked up anew on each call, so the result belongs to the level now loaded. The object must
    // exist, as the result of Find is used unchecked.
    return SteppedEngine::Find("FollowCam")->GetComponent<CameraFollow>();
}

TransformComponent* FollowTransform()
{
    return SteppedEngine::Find("FollowCam")->GetComponent<TransformComponent>();
}

TEST(CameraFollow, StartsAtThePlayerWithItsOwnDepth)
{
    // The player is moved in the JSON, not after loading, because the follower takes its starting
    // place when the level starts.
    CameraTestLevel level([](nlohmann::json& l) {
        AddFollowCamera(l);
        (*CameraTestLevel::FindObject(l, "Player"))["components"][0]["world_transform"]["Position"] = {70.0, 20.0, 0.0};
    });
    ASSERT_TRUE(level.Started());
    EXPECT_EQ(FollowTransform()->GetWorldPosition(), glm::vec3(70, 120, 30));
    EXPECT_EQ(Follow()->Property("cZCoord"), 30.0f) << "the file's depth is replaced";
    // The speed in the file is remembered as the one to fall back to when the player stands still.
    EXPECT_EQ(Follow()->mInitialVelocity, 60.0f);
}

TEST(CameraFollow, RunsAfterThePlayerByItsDirection)
{
    struct Case
    {
        const char* name;
        float cameraX;
        glm::vec2 player;
        // 0 means standing, 1 running right and -1 running left.
        float direction;
        float velocity;
        glm::vec3 expected;
        float velocityAfter;
    };
    // At 60 units per second one frame moves the camera 1 unit. While running, the acceleration
    // adds 600 / 60 = 10 first, so the speed becomes 70 and the step 70 / 60. A speed of 120 is
    // already above the limit of 100: it is neither raised nor cut, and the step is 2. The height
    // is the player's y plus 100.
    const std::vector<Case> cases = {
        {"standing, to the right: close in", 0, {100, 0}, 0, 60, {1, 100, 30}, 60},
        {"standing, to the left: close in", 0, {-100, 0}, 0, 60, {-1, 100, 30}, 60},
        {"standing within 2.5: stay", 0, {2, 50}, 0, 60, {0, 150, 30}, 60},
        {"standing: the speed falls back", 0, {100, 0}, 0, 500, {1, 100, 30}, 60},
        {"running right, even when behind: lead and speed up", 0, {-100, 0}, 1, 60, {70 / 60.0f, 100, 30}, 70},
        {"running left", 0, {100, 0}, -1, 60, {-70 / 60.0f, 100, 30}, 70},
        {"at the top speed: no more growth", 0, {100, 0}, 1, 120, {2, 100, 30}, 120},
        {"running right with the camera on the player: not moved", 0, {0, 500}, 1, 60, {0, 0, 30}, 60},
    };
    CameraTestLevel level(AddFollowCamera);
    ASSERT_TRUE(level.Started());
    CameraFollow* follow = Follow();
    auto* body = SteppedEngine::Find("Player")->GetComponent<RigidBody>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FollowTransform()->SetWorldPosition({c.cameraX, 0, 30});
        // Set together with the transform, since the component holds its own target and would
        // otherwise carry over the one from the previous case.
        follow->mTargetPosition = {c.cameraX, 0, 30};
        level.PlacePlayer(c.player);
        body->SetSpareValue(c.direction);
        // The component writes its new speed back into this property, so each case has to set it
        // again.
        follow->Property("mVelocity") = c.velocity;
        level.Step(1);
        const glm::vec3 at = FollowTransform()->GetWorldPosition();
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
        EXPECT_EQ(at.z, c.expected.z);
        EXPECT_NEAR(follow->Property("mVelocity"), c.velocityAfter, 1e-3f);
    }
}

TEST(CameraFollow, ViewReturnsToItsStartSizeByTheTransitionSpeed)
{
    struct Case
    {
        float speed;
        glm::vec2 view;
    };
    // Outside 0..1 the speed is clamped: the view never runs away.
    const std::vector<Case> cases = {{0.0f, {640, 360}}, {0.5f, {960, 540}}, {1.0f, {1280, 720}},
                                     {2.0f, {1280, 720}}, {-1.0f, {640, 360}}};
    CameraTestLevel level(AddFollowCamera);
    ASSERT_TRUE(level.Started());
    Camera& view = SteppedEngine::Find("FollowCam")->GetComponent<CameraComponent>()->GetCamera();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.speed);
        // The size is reset for each case. The speed is the share of the remaining gap closed in
        // one frame: at 0.5 the width goes from 640 to 640 + 0.5 * (1280 - 640) = 960.
        view.SetSize({640, 360});
        Follow()->Property("mTransitionSpeed") = c.speed;
        level.Step(1);
        EXPECT_EQ(view.GetSize(), c.view);
    }
}

TEST(CameraFollow, WithoutAPlayerBodyOnlyTheHeightFollows)
{
    CameraTestLevel level([](nlohmann::json& l) {
        AddFollowCamera(l);
        (*CameraTestLevel::FindObject(l, "Player"))["components"].erase(1);
        (*CameraTestLevel::FindObject(l, "FollowCam"))["components"].erase(1);
    });
    ASSERT_TRUE(level.Started());
    level.PlacePlayer({300, 40});
    level.Step(5);
    // The x stays at 0 although the player went to 300, since without a body there is no direction
    // to follow. The height is 40 + 100.
    EXPECT_EQ(FollowTransform()->GetWorldPosition(), glm::vec3(0, 140, 30));
}

TEST(CameraFollow, JsonWritesThePlayerWhenThereIsOne)
{
    struct Case
    {
        const char* name;
        CameraTestLevel::Edit edit;
        bool withPlayer;
    };
    const std::vector<Case> cases = {
        {"with a Player", AddFollowCamera, true},
        {"without a Player",
         [](nlohmann::json& l) {
             AddFollowCamera(l);
             CameraTestLevel::RemoveObject(l, "Player");
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CameraTestLevel level(c.edit);
        ASSERT_TRUE(level.Started());
        nlohmann::json written;
        Follow()->ToJson(written);
        EXPECT_EQ(written.contains("pObject"), c.withPlayer);
        EXPECT_EQ(written.contains("pObjectID"), c.withPlayer);
        if (c.withPlayer)
        {
            EXPECT_EQ(written["pObject"], "Player");
            EXPECT_EQ(written["pObjectID"], 7);
        }
        EXPECT_EQ(written["cReturning"], false);
        EXPECT_EQ(written["name"], "CameraFollow");
        EXPECT_EQ(written["mUID"], 23);
        // The level file lists only six properties; the others are written by the component with
        // its own values.
        EXPECT_EQ(written["Properties"].size(), 11u);

        // A component outside any object must read this JSON and write the same again, including
        // the player's name and id when they are there.
        CameraFollow read;
        read.FromJson(written);
        nlohmann::json again;
        read.ToJson(again);
        EXPECT_EQ(again, written);
    }
}
} // namespace
