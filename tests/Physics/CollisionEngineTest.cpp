/*
 * Builds a small level as JSON text, runs it in a stepped engine and checks where two falling
 * bodies come to rest. The helpers nest: a transform goes into an object with its body and
 * collider, and the objects go into one space that is dumped as text. Each mode gets a fresh
 * engine from that text; the collision settings are changed after it starts and put back once the
 * results are read.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Physics/CollisionSystem.h"
#include "Physics/RigidBody.h"
#include "Support/SteppedEngine.h"

namespace
{
nlohmann::json Transform(uint32_t uid, float x, float y, float w, float h)
{
    return {{"_type", "TransformComponent"},
            {"name", "TransformComponent"},
            {"enabled", true},
            {"mUID", uid},
            {"world_transform", {{"Position", {x, y, 0.0}}, {"Scale", {w, h}}, {"Orientation", 0.0}}}};
}

// A body with its collider (the collider's own transform the owner's size).
nlohmann::json BodyObject(const std::string& objectName, uint32_t uid, float x, float y, float w, float h,
                          float invMass, int shape)
{
    // An object takes four ids in a row: its own, then transform, body and collider at +1, +2 and
    // +3. Callers must leave that room, as 10, 20 and 30 do.
    nlohmann::json body = {{"_type", "RigidBody"},    {"name", "RigidBody"}, {"enabled", true},
                           {"mUID", uid + 2},         {"InvMass", invMass},  {"gravity", {0.0, -900.0}},
                           {"Velocity", {0.0, 0.0}}};
    nlohmann::json collider = {
        {"_type", "Collider"},
        {"name", "Collider"},
        {"enabled", true},
        {"mUID", uid + 3},
        {"Shape", shape},
        {"TypeOfObject", 1},
        {"local_transform", {{"Position", {0.0, 0.0, 0.0}}, {"Scale", {1.0, 1.0}}, {"Orientation", 0.0}}}};
    return {{"_type", "GameObject"}, {"name", objectName},   {"enabled", true}, {"mUID", uid},
            {"spaceId", 1},          {"ArchetypeName", ""},  {"deleted", false},
            {"components", {Transform(uid + 1, x, y, w, h), body, collider}}};
}

std::string FallLevel()
{
    nlohmann::json camera = {{"_type", "GameObject"},   {"name", "Camera"},   {"enabled", true}, {"mUID", 2},
                             {"spaceId", 1},            {"ArchetypeName", ""}, {"deleted", false},
                             {"components",
                              {Transform(3, 0, 0, 1, 1),
                               {{"_type", "CameraComponent"}, {"name", "CameraComponent"}, {"enabled", true}, {"mUID", 4}}}}};
    // The crate spans x -60 to -20 and the ball 45 to 75, so both land on the floor without
    // touching each other.
    nlohmann::json space = {{"name", "Main"},
                            {"mUID", 1},
                            {"enabled", true},
                            {"Order", 0},
                            {"objects",
                             {camera, BodyObject("Floor", 10, 0, -100, 1000, 40, 0.0f, 1),
                              BodyObject("Crate", 20, -40, 100, 40, 40, 1.0f, 1),
                              BodyObject("Ball", 30, 60, 200, 15, 15, 1.0f, 2)}}};
    return nlohmann::json({{"name", ""}, {"enabled", true}, {"mUID", 4294967295u}, {"spaces", {space}}}).dump(4);
}
} // namespace

// The real engine on a level of a floor, a crate and a ball: in game frames they fall under
// gravity and come to rest on the floor instead of passing through it, single-thread and threaded.
TEST(CollisionEngineTest, BodiesFallAndRestOnTheFloor)
{
    for (bool threaded : {false, true})
    {
        SCOPED_TRACE(threaded ? "threaded" : "single-thread");
        SteppedEngine engine("Fall.lvl", FallLevel());
        ASSERT_TRUE(engine.Started());
        Settings::Instance()->mThreadedCollisions = threaded;
        // Three colliders are far below the usual threshold of 1024; 0 lets the threaded pass
        // share even these frames.
        CollisionSystem::Instance()->mMinSharedColliders = 0;
        engine.Step(180);
        // Positions are centres: half the floor's height of 40 puts its top at -80. The crate then
        // rests at -60 and the ball at -65, its scale of 15 being a radius.
        const float floorTop = -100.0f + 20.0f;
        const float crateY = SteppedEngine::Find("Crate")->GetComponent<TransformComponent>()->GetWorldPosition().y;
        const float ballY = SteppedEngine::Find("Ball")->GetComponent<TransformComponent>()->GetWorldPosition().y;
        EXPECT_NEAR(crateY, floorTop + 20.0f, 1.0f);
        EXPECT_NEAR(ballY, floorTop + 15.0f, 1.0f);
        // Free fall over the crate's 160 units would reach about 537, so 20 tells rest from
        // falling.
        EXPECT_LT(std::abs(SteppedEngine::Find("Crate")->GetComponent<RigidBody>()->Velocity.y), 20.0f);
        // Both rest in contact with the floor.
        EXPECT_EQ(CollisionSystem::Instance()->mCurrentContacts.size(), 2u);
        // Other tests share these instances. A failed EXPECT doesn't leave the loop, so the values
        // are put back then too.
        CollisionSystem::Instance()->mMinSharedColliders = 1024;
        Settings::Instance()->mThreadedCollisions = false;
    }
}
