/*
 * Checks how a rigid body is stepped through time, how a contact between two bodies is resolved,
 * and how a body is saved, loaded and cloned. The fixture gives each test a new space listed in
 * the scene, and a helper puts bodies into it and initializes them. Some tests call the body's
 * step or the contact functions directly and compare the result with a table of hand-worked rows.
 * Others go through the physics system or whole engine frames, which find the bodies by way of the
 * scene. The step length comes from the shared FRC singleton, so a test sets it before anything
 * moves.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Singleton.h"
#include "Engine/FRC.h"
#include "Engine/MainEngine.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Physics/CollisionContact.h"
#include "Physics/PhysicSystem.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/ExpectNear.h"
#include "Support/TempDataDir.h"

namespace
{
constexpr float kEps = 1e-5f;
// Expected torque of a tipping body per unit of the cross product of its contact arm and the
// normal. The minus sign makes the torque turn against that cross product.
constexpr float kTip = -3.3333333f;

// Objects with a transform and a body in a space of the scene, as a level gives them.
class BodyScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fresh singletons: an earlier test of the process may have left some behind.
        DeleteAllSingletons();
        // The plain mode is the starting point; a test that wants partitioning switches it on
        // itself.
        Settings::Instance()->mSpacePartitioning = false;
        mSpace = Factory::Instance()->Create<Space>();
        // The scene's list is how the physics system reaches this space. The list holds a bare
        // pointer, and the fixture stays responsible for freeing the space.
        Scene::Instance()->mSpaces.push_back(mSpace);
    }
    void TearDown() override
    {
        // The order matters: the system drops its body lists and the scene drops the space while
        // the space still exists, so neither is left with a dangling pointer when it is shut down
        // and deleted.
        PhysicSystem::Instance()->Clear();
        // One test turns this on, and the settings outlive the fixture, so it is put back here for
        // whatever runs next in the process.
        Settings::Instance()->mSpacePartitioning = false;
        Scene::Instance()->mSpaces.clear();
        mSpace->Shutdown();
        delete mSpace;
    }

    // Builds an object with a body that is ready to step. The transform is added and placed before
    // the body's Initialize, because that is when the body looks up its transform and takes the
    // angle it will go on from. With withTransform false, position and angle are ignored and the
    // body's mTransform stays null.
    RigidBody* MakeBody(const std::string& objectName, const glm::vec3& position, float angle = 0.0f,
                        bool withTransform = true)
    {
        GameObject* object = mSpace->CreateObject(objectName);
        if (withTransform)
        {
            auto* transform = Factory::Instance()->Create<TransformComponent>();
            object->AddComponent(transform);
            transform->SetWorldPosition(position);
            transform->SetWorldAngle(angle);
        }
        auto* body = Factory::Instance()->Create<RigidBody>();
        object->AddComponent(body);
        body->Initialize();
        return body;
    }

    Space* mSpace = nullptr;
};

// One row of the step table. Rows are filled by position, so a field added or moved here shifts
// every value after it in the table.
struct StepCase
{
    const char* what;
    float invMass, drag;
    bool rotationLock;
    glm::vec2 velocity, gravity, acceleration, force;
    float angularVelocity, torque;
    float angleWrittenByOthers; // put on the transform after Initialize
    // after one step of 0.5 s from (10, 20, 5) at angle 0.25
    glm::vec2 velocityAfter;
    glm::vec3 positionAfter;
    // Compared only in unlocked rows. A locked row is checked against angleWrittenByOthers
    // instead.
    float angleAfter, angularVelocityAfter;
    glm::vec2 accelerationAfter;
    float torqueAfter;
};

TEST_F(BodyScene, OneStep)
{
    // With a step of 0.5, the semi-implicit row works out as velocity x = 2 * 0.5 * 0.5 = 0.5 and
    // y = -10 * 0.5 = -5, then position = (10 + 0.25, 20 - 2.5). The locked row shows that torque
    // is not scaled by InvMass: the spin is 1 + 2 * 0.5 = 2 although InvMass is 2. The drag 0 row
    // ends at exactly zero velocity, so drag has to be applied after gravity is added, or -0.1
    // would remain in y.
    const std::vector<StepCase> cases = {
        {"a static body stays and keeps its accumulators; gravity is not added", 0.0f, 0.99f, true, {1, 1}, {0, -10},
         {3, 4}, {0, 0}, 1.0f, 2.0f, 0.25f, {1, 1}, {10, 20, 5}, 0.25f, 1.0f, {3, 4}, 2.0f},
        {"drag 1 keeps the velocity; gravity acts alike whatever the mass; locked: the angle stays while the spin "
         "still takes the torque",
         2.0f, 1.0f, true, {4, 0}, {0, -0.2f}, {0, 0}, {0, 0}, 1.0f, 2.0f, 0.25f, {4, -0.1f}, {12, 19.95f, 5}, 0.25f,
         2.0f, {0, 0}, 0.0f},
        {"drag 0 stops the body within its first step: the position does not move", 1.0f, 0.0f, true, {4, 2},
         {0, -0.2f}, {0, 0}, {0, 0}, 3.0f, 0.0f, 0.25f, {0, 0}, {10, 20, 5}, 0.25f, 0.0f, {0, 0}, 0.0f},
        {"semi-implicit: the position uses the velocity of this step; forces go in through InvMass", 0.5f, 1.0f,
         true, {0, 0}, {0, -10}, {0, 0}, {2, 0}, 0.0f, 0.0f, 0.25f, {0.5f, -5}, {10.25f, 17.5f, 5}, 0.25f, 0.0f,
         {0, 0}, 0.0f},
        {"unlocked: the angle goes on from the body's own last angle, replacing one written by others", 1.0f, 1.0f,
         false, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 1.0f, 2.0f, 3.0f, {0, 0}, {10, 20, 5}, 1.25f, 2.0f, {0, 0}, 0.0f},
        {"drag damps the spin too", 1.0f, 0.5f, false, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 2.0f, 0.0f, 0.25f, {0, 0},
         {10, 20, 5}, 0.75f, 1.0f, {0, 0}, 0.0f},
    };
    FRC::Instance()->mDeltaTime = 0.5;
    for (const StepCase& c : cases)
    {
        // Every row gets a body of its own at the same spot. They cannot disturb each other, as
        // only the body's own Update runs here.
        RigidBody* body = MakeBody(c.what, {10, 20, 5}, 0.25f);
        body->InvMass = c.invMass;
        body->drag = c.drag;
        body->RotationLock = c.rotationLock;
        body->Velocity = c.velocity;
        body->gravity = c.gravity;
        body->Acceleration = c.acceleration;
        body->AddForce(c.force);
        body->mAngularVelocity = c.angularVelocity;
        body->mTorque = c.torque;
        // Makes the transform disagree with the angle the body remembers. In the unlocked row the
        // transform says 3.0 but the body remembers 0.25, so the result is 0.25 + 2 * 0.5 = 1.25
        // and not 4.0.
        body->mTransform->SetWorldAngle(c.angleWrittenByOthers);
        body->Update();

        ExpectNear(body->Velocity, c.velocityAfter, c.what);
        ExpectNear(body->mTransform->GetWorldPosition(), c.positionAfter, c.what);
        // A locked body must not write the angle at all, so whatever was put on the transform has
        // to survive the step.
        const float expectedAngle = c.rotationLock ? c.angleWrittenByOthers : c.angleAfter;
        EXPECT_NEAR(body->mTransform->GetWorldAngle(), expectedAngle, kEps) << c.what;
        EXPECT_NEAR(body->mAngularVelocity, c.angularVelocityAfter, kEps) << c.what;
        ExpectNear(body->Acceleration, c.accelerationAfter, c.what);
        EXPECT_NEAR(body->mTorque, c.torqueAfter, kEps) << c.what;
        // The position before the step is recorded by bodies that really step; the static row
        // makes no promise about it.
        if (c.invMass != 0.0f)
            ExpectNear(body->PrevPosition, {10, 20, 5}, c.what);
    }
}

TEST_F(BodyScene, StepUnderAParentDerivesTheLocalValues)
{
    FRC::Instance()->mDeltaTime = 0.5;
    GameObject* parentObject = mSpace->CreateObject("Parent");
    auto* parent = Factory::Instance()->Create<TransformComponent>();
    parentObject->AddComponent(parent);
    parent->SetWorldPosition({100, 0, 0});
    parent->SetWorldAngle(0.5f);
    RigidBody* body = MakeBody("Child", {100, 0, 0});
    // The parent is attached after the body has been initialized, with the parent already moved
    // and turned.
    body->mTransform->SetParentPointer(parent);
    body->RotationLock = false;
    body->gravity = {0, 0};
    body->drag = 1.0f;
    body->Velocity = {0, 4};
    body->mAngularVelocity = 1.0f;
    body->Update();
    // Velocity is in world space: 4 for 0.5 s moves the child 2 along world y, although its parent
    // is turned by 0.5.
    ExpectNear(body->mTransform->GetWorldPosition(), {100, 2, 0}, "world");
    EXPECT_NEAR(body->mTransform->GetWorldAngle(), 0.5f, kEps);
    EXPECT_NEAR(body->mTransform->GetLocal().mAngle, 0.0f, kEps) << "the local angle is the world minus the parent's";
    // Only the length is compared, because the parent's turn spreads the offset of 2 over both
    // local axes.
    EXPECT_NEAR(glm::length(body->mTransform->GetLocal().mPosition), 2.0f, kEps);
}

TEST_F(BodyScene, ABodyWithoutATransformIsNeitherSteppedNorMoved)
{
    FRC::Instance()->mDeltaTime = 0.5;
    RigidBody* loose = MakeBody("Loose", {}, 0.0f, false);
    RigidBody* other = MakeBody("Other", {0, 0, 0});
    // The rest of the test means nothing if the body found a transform after all, so it stops here
    // in that case.
    ASSERT_EQ(loose->mTransform, nullptr);
    loose->Velocity = {1, 1};
    loose->Update();
    loose->IntegrateWithoutGravity(0.5f);
    ExpectNear(loose->Velocity, {1, 1}, "not stepped");

    CollisionContact contact;
    contact.normal = {1, 0, 0};
    contact.depth = 3.0f;
    other->Velocity = {-2, 0};
    // The body without a transform is passed as the second and, further down, as the first
    // argument, since either side of a pair may lack one. The depth of 3 would otherwise push the
    // other body away from the origin.
    PhysicSystem::ResolveContactPenetration(*other, *loose, contact);
    PhysicSystem::ResolveContactVelocity(*other, *loose, contact);
    PhysicSystem::ResolveContactPenetration(*loose, *other, contact);
    ExpectNear(other->mTransform->GetWorldPosition(), {0, 0, 0}, "a pair with a body that has no transform");
    ExpectNear(other->Velocity, {-2, 0}, "a pair with a body that has no transform");
}

// Plain: only bodies whose owner and self are enabled. Partitioned: the active objects' bodies,
// enabled or not.
TEST_F(BodyScene, WhichBodiesTheSystemSteps)
{
    FRC::Instance()->mDeltaTime = 0.5;
    RigidBody* on = MakeBody("On", {0, 0, 0});
    RigidBody* off = MakeBody("Off", {0, 0, 0});
    RigidBody* ownerOff = MakeBody("OwnerOff", {0, 0, 0});
    RigidBody* inactive = MakeBody("Inactive", {0, 0, 0});
    off->SetEnabled(false);
    ownerOff->GetOwner()->enabled = false;
    // Without gravity and damping each step moves a body by exactly -2 * 0.5 = -1, so y counts how
    // many steps it has taken.
    for (RigidBody* body : {on, off, ownerOff, inactive})
    {
        body->gravity = {0, 0};
        body->drag = 1.0f;
        body->Velocity = {0, -2};
    }
    PhysicSystem* physics = PhysicSystem::Instance();
    ASSERT_TRUE(physics->Initialize());
    // The body lists are kept per space, under the space's id.
    ASSERT_EQ(physics->mBodies.count(mSpace->mUID), 1u);

    physics->Update();
    EXPECT_FLOAT_EQ(on->mTransform->GetWorldPosition().y, -1.0f);
    EXPECT_FLOAT_EQ(off->mTransform->GetWorldPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(ownerOff->mTransform->GetWorldPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(inactive->mTransform->GetWorldPosition().y, -1.0f);

    // A body added to the space after Initialize is stepped from the next frame on.
    RigidBody* late = MakeBody("Late", {0, 0, 0});
    // Drag stays at its default here, so the distance is not a round number and only the direction
    // is checked.
    late->gravity = {0, 0};
    late->Velocity = {0, -2};
    physics->Update();
    EXPECT_LT(late->mTransform->GetWorldPosition().y, 0.0f);

    // The mode is switched without another Initialize: the next Update has to pick it up and
    // gather its bodies from the active objects.
    Settings::Instance()->mSpacePartitioning = true;
    for (RigidBody* body : {on, off, ownerOff})
        mSpace->GetActiveObjects()[body->GetOwner()->mUID] = body->GetOwner();
    physics->Update();
    // Third step for this body: two in plain mode and one in partitioned mode.
    EXPECT_FLOAT_EQ(on->mTransform->GetWorldPosition().y, -3.0f);
    EXPECT_FLOAT_EQ(off->mTransform->GetWorldPosition().y, -1.0f) << "disabled, but active";
    EXPECT_FLOAT_EQ(ownerOff->mTransform->GetWorldPosition().y, -1.0f) << "owner disabled, but active";
    EXPECT_FLOAT_EQ(inactive->mTransform->GetWorldPosition().y, -2.0f) << "not in the active set";
    // The three entries put into the active set above; the inactive and the late body are not
    // among them.
    EXPECT_EQ(physics->mActiveBodies.size(), 3u);

    physics->Clear();
    EXPECT_TRUE(physics->mBodies.empty());
    EXPECT_TRUE(physics->mActiveBodies.empty());
}

// The game frame steps the bodies after the logic: a body falls under gravity frame by frame.
TEST_F(BodyScene, BodiesFallInGameFrames)
{
    TempDataDir data;
    RigidBody* body = MakeBody("Crate", {0, 100, 0});
    body->gravity = {0, -600};
    body->drag = 1.0f;
    Settings::Instance()->mPaused = Settings::Instance()->mInEditor = false;
    ASSERT_TRUE(PhysicSystem::Instance()->Initialize());
    MainEngine* engine = MainEngine::Instance();
    engine->mRunning = true;
    FRC::Instance()->mDeltaTime = 0.1;
    // An earlier test's window may have left its focus loss or close in SDL's queue: that would
    // pause or stop these frames.
    SDL_PumpEvents();
    // Pumping comes first because a flush drops only the events that have already reached SDL's
    // queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine->RunFrames(3, 0.1);
    // v = 60, 120, 180; y = 100 - 6 - 12 - 18
    EXPECT_NEAR(body->Velocity.y, -180.0f, 1e-3f);
    // This also pins the order inside a step: moving with the velocity from before each update
    // would give 100 - 0 - 6 - 12 = 82.
    EXPECT_NEAR(body->mTransform->GetWorldPosition().y, 64.0f, 1e-3f);
}

struct ResponseCase
{
    const char* what;
    float invMassA, invMassB;
    glm::vec2 velocityA, velocityB;
    // Points from a towards b, so the push moves a against it and b along it.
    glm::vec3 normal;
    float depth;
    glm::vec3 positionAAfter, positionBAfter; // from (0, 0) and (10, 0)
    glm::vec2 velocityAAfter, velocityBAfter;
};

TEST_F(BodyScene, ContactResponses)
{
    // A body's share is its InvMass divided by the sum of both. For 3 and 1 the shares are 0.75
    // and 0.25: a depth of 2 splits into 1.5 and 0.5, and a closing speed of 4 changes the
    // velocities by 4 * 0.5625 = 2.25 and 4 * 0.0625 = 0.25. The last rows cover sums of zero and
    // below, where no share can be formed, so a check for exactly zero would not be enough.
    const std::vector<ResponseCase> cases = {
        {"against a static body the dynamic one takes it all", 1, 0, {3, 0}, {0, 0}, {1, 0, 0}, 4, {-4, 0, 0},
         {10, 0, 0}, {0, 0}, {0, 0}},
        {"equal bodies share half each, the velocity change by the squared share", 1, 1, {3, 0}, {-1, 0}, {1, 0, 0},
         4, {-2, 0, 0}, {12, 0, 0}, {2, 0}, {0, 0}},
        {"a lighter body takes the larger share", 3, 1, {0, -4}, {0, 0}, {0, -1, 0}, 2, {0, 1.5f, 0},
         {10, -0.5f, 0}, {0, -1.75f}, {0, -0.25f}},
        {"separating velocities are left alone (the push still applies)", 1, 1, {-3, 0}, {1, 0}, {1, 0, 0}, 2,
         {-1, 0, 0}, {11, 0, 0}, {-3, 0}, {1, 0}},
        {"two static bodies are not moved", 0, 0, {3, 0}, {0, 0}, {1, 0, 0}, 4, {0, 0, 0}, {10, 0, 0}, {3, 0},
         {0, 0}},
        {"inverse masses summing to 0 are not moved", -1, 1, {3, 0}, {0, 0}, {1, 0, 0}, 4, {0, 0, 0}, {10, 0, 0},
         {3, 0}, {0, 0}},
        {"inverse masses summing below 0 are not moved", -2, 1, {3, 0}, {0, 0}, {1, 0, 0}, 4, {0, 0, 0},
         {10, 0, 0}, {3, 0}, {0, 0}},
    };
    for (const ResponseCase& c : cases)
    {
        RigidBody* a = MakeBody(std::string(c.what) + " a", {0, 0, 0});
        RigidBody* b = MakeBody(std::string(c.what) + " b", {10, 0, 0});
        a->InvMass = c.invMassA;
        b->InvMass = c.invMassB;
        a->Velocity = c.velocityA;
        b->Velocity = c.velocityB;
        // An arbitrary marker: a torque that is still 7 afterwards was not written.
        a->mTorque = b->mTorque = 7.0f;
        CollisionContact contact;
        contact.point = {5, 0, 0};
        contact.normal = c.normal;
        contact.depth = c.depth;
        PhysicSystem::ResolveContactPenetration(*a, *b, contact);
        PhysicSystem::ResolveContactVelocity(*a, *b, contact);
        ExpectNear(a->mTransform->GetWorldPosition(), c.positionAAfter, c.what);
        ExpectNear(b->mTransform->GetWorldPosition(), c.positionBAfter, c.what);
        ExpectNear(a->Velocity, c.velocityAAfter, c.what);
        ExpectNear(b->Velocity, c.velocityBAfter, c.what);
        for (RigidBody* body : {a, b})
        {
            // Dividing by an inverse mass sum of 0 would show up here as infinity or NaN.
            EXPECT_TRUE(std::isfinite(body->Velocity.x) && std::isfinite(body->Velocity.y)) << c.what;
            EXPECT_TRUE(std::isfinite(body->mTransform->GetWorldPosition().x)) << c.what;
        }
        // Exact comparison is fine, since both sides are constants from the table. It picks the
        // rows in which the velocity response must do nothing, and there the torque must be
        // untouched as well.
        if (c.velocityAAfter == c.velocityA && c.velocityBAfter == c.velocityB)
        {
            EXPECT_EQ(a->mTorque, 7.0f) << c.what << ": no torque either";
            EXPECT_EQ(b->mTorque, 7.0f) << c.what << ": no torque either";
        }
    }
}

struct TorqueCase
{
    const char* what;
    glm::vec2 positionA;
    float widthA;
    glm::vec2 positionB;
    float widthB;
    bool aTips, bTips;
};

// The contact point is (5, 2) and the normal (0, -1): a box resting on another. A tips when its
// centre is beyond b's half width; b tips when its centre is within a's.
TEST_F(BodyScene, TippingTorque)
{
    // The distance between the centres decides. In the first row it is 20 against b's half width
    // of 5, so a tips, and a's half width of 5 does not reach b's centre. In the second it is 20
    // against half widths of 50 for b and 25 for a, so only b tips.
    const std::vector<TorqueCase> cases = {
        {"a left of b and beyond its half width", {0, 0}, 10, {20, 0}, 10, true, false},
        {"a left of b within its half width; b within a's", {0, 0}, 50, {20, 0}, 100, false, true},
        {"a right of b and beyond its half width", {30, 0}, 10, {0, 0}, 20, true, false},
        {"a right of b within its half width; b within a's", {10, 0}, 40, {0, 0}, 40, false, true},
    };
    for (const TorqueCase& c : cases)
    {
        RigidBody* a = MakeBody(std::string(c.what) + " a", {c.positionA, 0});
        RigidBody* b = MakeBody(std::string(c.what) + " b", {c.positionB, 0});
        // The x scale serves as the width; no collider is attached to either body.
        a->mTransform->SetWorldScale({c.widthA, 1});
        b->mTransform->SetWorldScale({c.widthB, 1});
        // Moving along the normal towards a resting b makes the pair close in. A separating pair
        // would be left alone and get no torque.
        a->Velocity = {0, -1};
        a->mTorque = b->mTorque = 7.0f;
        CollisionContact contact;
        contact.point = {5, 2, 0};
        contact.normal = {0, -1, 0};
        PhysicSystem::ResolveContactVelocity(*a, *b, contact);
        // cross = r.x * n.y - r.y * n.x = -(5 - centre x)
        const float crossA = -(5.0f - c.positionA.x), crossB = -(5.0f - c.positionB.x);
        // The torque is replaced, not added to the 7 already there, and its size does not depend
        // on the widths. For a at x = 0 the cross product is -5 and the torque about 16.7; for a
        // at x = 30 they are 25 and about -83.3, the opposite turn.
        EXPECT_FLOAT_EQ(a->mTorque, c.aTips ? kTip * crossA : 7.0f) << c.what;
        EXPECT_FLOAT_EQ(b->mTorque, c.bTips ? kTip * crossB : 7.0f) << c.what;
    }
}

TEST_F(BodyScene, JsonRoundTripAndShortArrays)
{
    RigidBody* body = MakeBody("Saved", {0, 0, 0});
    // These fractions are exact in binary, so the JSON values can be compared without a tolerance.
    body->InvMass = 0.25f;
    body->drag = 0.5f;
    body->Velocity = {1.5f, -2};
    body->gravity = {0, -9};
    body->Acceleration = {3, 4};
    body->PrevPosition = {7, 8, 9};
    body->SumForces = {5, 6};
    body->RotationLock = false;
    nlohmann::json j;
    body->ToJson(j);
    EXPECT_EQ(j["PrevPosition"], nlohmann::json::array({7.0, 8.0})) << "z is not written";
    EXPECT_EQ(j["InvMass"], 0.25);
    EXPECT_EQ(j["name"], "RigidBody");

    std::unique_ptr<RigidBody> read(Factory::Instance()->Create<RigidBody>());
    read->FromJson(j);
    nlohmann::json again;
    read->ToJson(again);
    // The two bodies may differ in their ids, so these are made equal first; the comparison then
    // covers all the other keys.
    again["mUID"] = j["mUID"];
    EXPECT_EQ(again, j);

    // Arrays of fewer than two elements and missing keys keep what the body holds.
    std::unique_ptr<RigidBody> defaults(Factory::Instance()->Create<RigidBody>());
    defaults->FromJson(nlohmann::json::parse(R"({"Velocity": [5], "gravity": [], "drag": 0.25})"));
    ExpectNear(defaults->Velocity, {0, 0}, "one element");
    ExpectNear(defaults->gravity, {0, -0.2f}, "empty");
    EXPECT_FLOAT_EQ(defaults->drag, 0.25f);
    EXPECT_FLOAT_EQ(defaults->InvMass, 1.0f);
    EXPECT_TRUE(defaults->RotationLock);

    // A value of the wrong type goes to the level reader and leaves the body as it was.
    std::unique_ptr<RigidBody> wrong(Factory::Instance()->Create<RigidBody>());
    // The InvMass of 4 is valid, yet it must not be kept: everything has to be read before
    // anything is stored, so one bad value leaves no half-loaded body.
    EXPECT_ANY_THROW(wrong->FromJson(nlohmann::json::parse(R"({"InvMass": 4, "drag": "much"})")));
    EXPECT_FLOAT_EQ(wrong->InvMass, 1.0f);
    EXPECT_FLOAT_EQ(wrong->drag, 0.99f);
}

// Each setting is moved off its default first, so a field the clone forgets shows up as a
// mismatch.
TEST_F(BodyScene, CloneCopiesTheSettingsNotTheSpin)
{
    RigidBody* body = MakeBody("Source", {0, 0, 0}, 0.5f);
    body->name = "Renamed";
    body->enabled = false;
    body->InvMass = 0.5f;
    body->Velocity = {1, 2};
    body->drag = 0.7f;
    body->gravity = {0, -3};
    body->Acceleration = {4, 5};
    body->PrevPosition = {6, 7, 8};
    body->SumForces = {9, 10};
    body->RotationLock = false;
    body->mAngularVelocity = 11;
    body->mTorque = 12;
    body->mSpareValue = 13;
    // The caller owns the clone, and it is handed back as a base pointer.
    std::unique_ptr<RigidBody> copy(static_cast<RigidBody*>(body->CloneComponent()));
    EXPECT_NE(copy->mUID, body->mUID);
    EXPECT_EQ(copy->name, "Renamed");
    EXPECT_FALSE(copy->enabled);
    EXPECT_FLOAT_EQ(copy->InvMass, 0.5f);
    ExpectNear(copy->Velocity, {1, 2}, "clone");
    EXPECT_FLOAT_EQ(copy->drag, 0.7f);
    ExpectNear(copy->gravity, {0, -3}, "clone");
    ExpectNear(copy->Acceleration, {4, 5}, "clone");
    ExpectNear(copy->PrevPosition, {6, 7, 8}, "clone");
    ExpectNear(copy->SumForces, {9, 10}, "clone");
    EXPECT_FALSE(copy->RotationLock);
    EXPECT_EQ(copy->mAngularVelocity, 0.0f);
    EXPECT_EQ(copy->mTorque, 0.0f);
    EXPECT_EQ(copy->mSpareValue, 0.0f);
    // The source was initialized at an angle of 0.5, so a zero here shows that the remembered
    // angle is not carried over.
    EXPECT_EQ(copy->mPrevAngle, 0.0f);
    EXPECT_EQ(copy->mTransform, nullptr) << "found at the copy's Initialize";
}
} // namespace
