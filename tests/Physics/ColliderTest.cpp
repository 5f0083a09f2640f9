/*
 * Checks colliders in three ways: their data and registration, their inspector inside an ImGui
 * frame, and their outlines in pixels read back from GL. A typical test builds an object with a
 * transform and a body, attaches a collider, sets its fields and calls Initialize, which links it
 * to the owner's transform and body and files it with the collision system. Update then refreshes
 * the world values, the shape and the debug outline. Settings, collision system, scene and gizmo
 * are shared by the whole process, so the fixtures and tests reset them.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/CollisionGroupUpdated.h"
#include "Core/EventDispatcher.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Singleton.h"
#include "Editor/Gizmo.h"
#include "Engine/Console.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/RenderManager.h"
#include "Physics/Collider.h"
#include "Physics/CollisionSystem.h"
#include "Physics/CollisionTable.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Physics/LineScene.h"
#include "Support/GLTestContext.h"
#include "Support/ExpectNear.h"
#include "Support/LevelReaderCheck.h"
#include "Support/TempDataDir.h"

namespace
{
constexpr float kEps = 1e-4f;

// Objects of one space, each with a transform and optionally a body and a collider.
class ColliderScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fresh singletons: an earlier test of the process may have left some behind.
        DeleteAllSingletons();
        Settings::Instance()->mDebugDraw = false;
        CollisionSystem::Instance()->Clear();
        mSpace = Factory::Instance()->Create<Space>();
    }
    void TearDown() override
    {
        // The space is shut down while the collision system still exists, so its colliders can
        // leave the lists they are filed in; Clear then drops whatever remains.
        mSpace->Shutdown();
        delete mSpace;
        CollisionSystem::Instance()->Clear();
        Settings::Instance()->mDebugDraw = false;
    }

    GameObject* MakeObject(const std::string& objectName, const glm::vec3& position, const glm::vec2& scale,
                           float angle, bool withBody)
    {
        GameObject* object = mSpace->CreateObject(objectName);
        auto* transform = Factory::Instance()->Create<TransformComponent>();
        object->AddComponent(transform);
        transform->SetWorldPosition(position);
        transform->SetWorldScale(scale);
        transform->SetWorldAngle(angle);
        if (withBody)
            object->AddComponent(Factory::Instance()->Create<RigidBody>());
        return object;
    }

    // Stops short of Initialize so that a test can set fields first: the link to the body and the
    // list the collider is filed in are settled there.
    Collider* AddCollider(GameObject* object, ShapeType shape = AABB)
    {
        auto* collider = Factory::Instance()->Create<Collider>();
        collider->Shape = shape;
        object->AddComponent(collider);
        return collider;
    }

    Space* mSpace = nullptr;
};

// One row plays three steps in turn: Initialize with the angle from the file, a turn of the owner,
// and a turn back to 0. The last three fields are the shapes expected after those steps.
struct ShapeCase
{
    const char* what;
    ShapeType shape;
    float fileWorldAngle; // the collider's own world angle as a file gives it
    float ownerAngle;     // then the owner turns to this
    ShapeType afterInitialize, afterTurn, afterTurnBack;
};

// A box that is turned becomes an oriented box and stays one; circles stay circles.
TEST_F(ColliderScene, ShapeFollowsTheWorldAngleOneWay)
{
    const std::vector<ShapeCase> cases = {
        {"a box at angle 0 stays a box until turned", AABB, 0.0f, 0.7f, AABB, OBB, OBB},
        {"a box saved turned is oriented from Initialize on", AABB, 0.3f, 0.0f, OBB, OBB, OBB},
        {"a circle stays a circle", CIRCLE, 0.3f, 0.7f, CIRCLE, CIRCLE, CIRCLE},
        {"an oriented box stays oriented at angle 0", OBB, 0.0f, 0.0f, OBB, OBB, OBB},
    };
    for (const ShapeCase& c : cases)
    {
        GameObject* object = MakeObject(c.what, {0, 0, 0}, {1, 1}, 0.0f, true);
        Collider* collider = AddCollider(object, c.shape);
        // Written straight into the world transform, since this is the value Initialize judges the
        // shape by: 0.3 makes a box an oriented one there, although the owner's angle is 0.
        collider->mTransform.mWorld.mAngle = c.fileWorldAngle;
        collider->Initialize();
        EXPECT_EQ(collider->Shape, c.afterInitialize) << c.what;
        auto* transform = object->GetComponent<TransformComponent>();
        transform->SetWorldAngle(c.ownerAngle);
        collider->Update();
        EXPECT_EQ(collider->Shape, c.afterTurn) << c.what;
        transform->SetWorldAngle(0.0f);
        collider->Update();
        // The first row goes AABB, OBB, OBB: the return to 0 does not undo the change, so the
        // shape can't be worked out from the present angle alone.
        EXPECT_EQ(collider->Shape, c.afterTurnBack) << c.what;
    }
}

TEST_F(ColliderScene, TheOwnTransformHangsBelowTheOwners)
{
    GameObject* object = MakeObject("Big", {50, 60, 2}, {100, 200}, 0.0f, true);
    Collider* collider = AddCollider(object);
    collider->mTransform.mLocal.mPosition = {0.5f, 0.25f, 1.0f};
    collider->Initialize();
    EXPECT_EQ(collider->mTransform.GetParent(), object->GetComponent<TransformComponent>());
    EXPECT_EQ(collider->mRigidBody, object->GetComponent<RigidBody>());
    collider->Update();
    // A box of scale (1, 1) under (100, 200) is 100 wide and 200 high, offset in the owner's units.
    ExpectNear(collider->mTransform.GetWorldScale(), {100, 200, 1}, "scale");
    // 50 + 0.5 * 100 = 100 and 60 + 0.25 * 200 = 110. z comes out as 0: neither the owner's 2 nor
    // the local 1 reaches it.
    ExpectNear(collider->mTransform.GetWorldPosition(), {100, 110, 0}, "position");

    // The owner's refresh moves the collider with it.
    object->GetComponent<TransformComponent>()->mLocal.mPosition = {0, 0, 0};
    // No collider Update follows, so the refresh itself has to pass the change down to the child
    // transform.
    object->GetComponent<TransformComponent>()->RefreshWorldTransform();
    ExpectNear(collider->mTransform.GetWorldPosition(), {50, 50, 0}, "after the owner's refresh");
}

TEST_F(ColliderScene, RegistersByItsBodyAndLeavesOnShutdown)
{
    GameObject* moving = MakeObject("Moving", {0, 0, 0}, {1, 1}, 0.0f, true);
    GameObject* fixed = MakeObject("Fixed", {0, 0, 0}, {1, 1}, 0.0f, true);
    // An inverse mass of 0 stands for a body that can't be moved. It is set before Initialize,
    // which picks the static or the dynamic list by it.
    fixed->GetComponent<RigidBody>()->InvMass = 0.0f;
    Collider* a = AddCollider(moving);
    Collider* b = AddCollider(fixed);
    a->Initialize();
    b->Initialize();
    a->Initialize(); // a second Initialize files it once
    CollisionSystem* collisions = CollisionSystem::Instance();
    EXPECT_EQ(collisions->mDynamicColliders, std::vector<Collider*>{a});
    EXPECT_EQ(collisions->mStaticColliders, std::vector<Collider*>{b});
    a->Shutdown();
    EXPECT_TRUE(collisions->mDynamicColliders.empty());
    EXPECT_EQ(collisions->mStaticColliders, std::vector<Collider*>{b});
}

TEST_F(ColliderScene, AnOwnerWithoutABodyLosesTheCollider)
{
    GameObject* object = MakeObject("NoBody", {0, 0, 0}, {1, 1}, 0.0f, false);
    Collider* collider = AddCollider(object);
    // Without a body the collider is taken off its object and out of the space's list at once, but
    // it is deleted later, in the space's Update. The local pointer dangles after that.
    collider->Initialize();
    EXPECT_EQ(Console::Instance()->Lines().back(), "Owner does not have rigidbody\n");
    EXPECT_EQ(object->GetComponent<Collider>(), nullptr);
    EXPECT_TRUE(CollisionSystem::Instance()->mDynamicColliders.empty());
    EXPECT_TRUE(CollisionSystem::Instance()->mStaticColliders.empty());
    EXPECT_TRUE(mSpace->GetComponents("Collider").empty());
    mSpace->Update(); // the queued collider is deleted here

    // A collider without an owner does nothing.
    std::unique_ptr<Collider> loose(Factory::Instance()->Create<Collider>());
    loose->Initialize();
    EXPECT_EQ(loose->mRigidBody, nullptr);
}

// The collider is not initialised in this test, so it must already be listening for the event once
// it is created and attached. TypeOfObject holds a group's id, the key in mGroupNames.
TEST_F(ColliderScene, TheDeletedGroupsCollidersMoveToTheSmallestId)
{
    CollisionTable* table = CollisionTable::Instance();
    GameObject* object = MakeObject("Grouped", {0, 0, 0}, {1, 1}, 0.0f, true);
    Collider* collider = AddCollider(object);
    collider->TypeOfObject = 8;
    table->mGroupNames = {{2, "Player"}, {8, "Enemy"}};
    table->DeleteGroup("Player");
    EXPECT_EQ(collider->TypeOfObject, 8) << "another group's deletion";
    table->DeleteGroup("Enemy");
    EXPECT_EQ(collider->TypeOfObject, 8) << "with no group left it keeps its number";
    table->mGroupNames = {{4, "Wall"}, {16, "Spare"}};
    // Group 8 is not in the refilled table, so its deletion is announced by hand; of 4 and 16 the
    // collider takes 4.
    CollisionGroupUpdated deleted(8);
    EventDispatcher::Instance()->Dispatch(&deleted);
    EXPECT_EQ(collider->TypeOfObject, 4);
    table->mGroupNames.clear();
    table->mPolicies.clear();
}

TEST_F(ColliderScene, CloneLeavesDrawInGameBehind)
{
    GameObject* object = MakeObject("Source", {0, 0, 0}, {2, 2}, 0.0f, true);
    Collider* collider = AddCollider(object, CIRCLE);
    collider->name = "Hurtbox";
    collider->enabled = false;
    collider->isignored = true;
    collider->DrawInGame = true;
    collider->TypeOfObject = 16;
    collider->mTransform.mLocal = TransformData({1, 2, 3}, {4, 5, 1}, 0.5f);
    // Gives the source a parent transform and a body, so that the nulls checked on the copy mean
    // something: a clone starts out unattached.
    collider->Initialize();
    collider->Update();
    std::unique_ptr<Collider> copy(static_cast<Collider*>(collider->CloneComponent()));
    EXPECT_NE(copy->mUID, collider->mUID);
    EXPECT_EQ(copy->name, "Hurtbox");
    EXPECT_FALSE(copy->enabled);
    EXPECT_TRUE(copy->isignored);
    EXPECT_FALSE(copy->DrawInGame);
    EXPECT_EQ(copy->Shape, CIRCLE);
    EXPECT_EQ(copy->TypeOfObject, 16);
    ExpectNear(copy->mTransform.mLocal.mPosition, {1, 2, 3}, "local position");
    ExpectNear(copy->mTransform.mLocal.mScale, {4, 5, 1}, "local scale");
    EXPECT_FLOAT_EQ(copy->mTransform.mLocal.mAngle, 0.5f);
    EXPECT_EQ(copy->mTransform.GetParent(), nullptr);
    EXPECT_EQ(copy->mRigidBody, nullptr);
}

TEST_F(ColliderScene, JsonRoundTrip)
{
    std::unique_ptr<Collider> collider(Factory::Instance()->Create<Collider>());
    collider->Shape = OBB;
    collider->isignored = true;
    collider->DrawInGame = true;
    collider->TypeOfObject = 4;
    collider->mTransform.mLocal = TransformData({1, 2, 3}, {4, 5, 1}, 0.5f);
    collider->mTransform.mWorld = TransformData({10, 20, 30}, {40, 50, 1}, 1.5f);
    nlohmann::json j;
    collider->ToJson(j);
    EXPECT_EQ(j["local_transform"]["Position"], nlohmann::json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(j["world_transform"]["Scale"], nlohmann::json::array({40.0, 50.0})) << "no z";
    // OBB is stored as the number 4, so renumbering the enum would change the meaning of saved
    // colliders.
    EXPECT_EQ(j["Shape"], 4);
    EXPECT_EQ(j["name"], "Collider");

    std::unique_ptr<Collider> read(Factory::Instance()->Create<Collider>());
    read->FromJson(j);
    nlohmann::json again;
    read->ToJson(again);
    // The id is kept out of the comparison by evening it out; the rest has to match key for key.
    again["mUID"] = j["mUID"];
    EXPECT_EQ(again, j);

    // Short arrays are left out; missing keys keep the defaults.
    std::unique_ptr<Collider> partial(Factory::Instance()->Create<Collider>());
    // Position needs three elements and Scale two. An array that is too short is skipped by
    // itself: the Orientation beside it is still read.
    partial->FromJson(nlohmann::json::parse(
        R"({"local_transform": {"Position": [7, 8], "Scale": [9], "Orientation": 0.25}, "isignored": true})"));
    ExpectNear(partial->mTransform.mLocal.mPosition, {0, 0, 0}, "two of three elements");
    ExpectNear(partial->mTransform.mLocal.mScale, {1, 1, 1}, "one of two elements");
    EXPECT_FLOAT_EQ(partial->mTransform.mLocal.mAngle, 0.25f);
    EXPECT_TRUE(partial->isignored);
    EXPECT_EQ(partial->Shape, AABB);
    EXPECT_EQ(partial->TypeOfObject, 1);

    // A value of the wrong type goes to the level reader and leaves the collider as it was.
    std::unique_ptr<Collider> wrong(Factory::Instance()->Create<Collider>());
    // The shape has to stay AABB although the wrong value is TypeOfObject's, so no field may be
    // changed before the throw.
    EXPECT_ANY_THROW(wrong->FromJson(nlohmann::json::parse(R"({"Shape": 2, "TypeOfObject": "Player"})")));
    EXPECT_EQ(wrong->Shape, AABB);
    EXPECT_EQ(wrong->TypeOfObject, 1);
}

// A component value of the wrong type is one console line from the level reader naming the file;
// the level is not taken.
TEST_F(ColliderScene, AWrongTypeInALevelIsOneLineFromTheReader)
{
    TempDataDir data;
    // SetUp threw the old Factory away, and the level names its components by _type, so the types
    // are registered again.
    Factory::Instance()->RegisterAll();
    for (const char* component : {R"({"_type": "Collider", "Shape": "box"})", R"({"_type": "RigidBody", "InvMass": [1, 2]})"})
    {
        ExpectLevelRefused(data, component);
    }
    Scene::Instance()->Clear();
}

// At exit the collision system can go before the scene's objects: a collider destroyed then must
// not make it again (or touch the deleted one).
TEST_F(ColliderScene, ADestructorAfterTheCollisionSystemIsGone)
{
    // The block runs in a child process, so deleting the singletons does not touch this one. The
    // collider is first unhooked from its object and its space, then deleted after the singletons
    // are gone. The exit code is 1 if its destructor brought the collision system back, and a
    // crash does not count as exit code 0 either. _Exit skips static destructors, which keeps them
    // out of the result.
    EXPECT_EXIT(
        {
            GameObject* object = MakeObject("Late", {0, 0, 0}, {1, 1}, 0.0f, true);
            Collider* collider = AddCollider(object);
            collider->Initialize();
            object->mComponents.erase(std::find(object->mComponents.begin(), object->mComponents.end(), collider));
            mSpace->UnlistComponent(collider);
            DeleteAllSingletons();
            delete collider;
            std::_Exit(CollisionSystem::Exists() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The inspector in a real ImGui frame: values under a scaled, turned parent are shown in world
// units and written back unchanged; the rotation decides between AABB and OBB.
TEST_F(ColliderScene, Inspector)
{
    ImGuiContext* context = ImGui::CreateContext();
    // ImGui needs a display size and a built font atlas before NewFrame, and no rendering backend
    // is there to provide them. Without an ini name it neither reads nor writes a settings file.
    ImGui::GetIO().DisplaySize = ImVec2(640, 480);
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().Fonts->Build();
    auto frame = [](Collider& collider) {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        const bool ended = collider.Edit();
        ImGui::End();
        ImGui::Render();
        return ended;
    };

    struct Case
    {
        const char* what;
        glm::vec2 parentScale;
        float parentAngle, colliderWorldAngle;
        ShapeType shape, shapeAfter;
        glm::vec3 localPositionAfter, localScaleAfter;
    };
    // With a parent scale of 2 a local x of 10 is shown as 20 and goes back as 20 / 2 = 10. With a
    // parent scale of 0 it is shown as 0, and 0 is stored instead of the result of a division by
    // zero. The third row turns an oriented box back into a plain one, unlike Update, which leaves
    // it oriented.
    const std::vector<Case> cases = {
        {"a scaled parent: shown scaled, written back unchanged", {2, 4}, 0.0f, 0.0f, AABB, AABB, {10, 20, 3},
         {0.5f, 0.25f, 1}},
        {"a turned world angle makes the box oriented", {2, 4}, 0.3f, 0.3f, AABB, OBB, {10, 20, 3},
         {0.5f, 0.25f, 1}},
        {"an oriented box at world angle 0 is a box again", {1, 1}, 0.0f, 0.0f, OBB, AABB, {10, 20, 3},
         {0.5f, 0.25f, 1}},
        {"a circle keeps its shape", {1, 1}, 0.0f, 0.4f, CIRCLE, CIRCLE, {10, 20, 3}, {0.5f, 0.25f, 1}},
        {"a zero parent scale gives 0, never infinities", {0, 4}, 0.0f, 0.0f, AABB, AABB, {0, 20, 3},
         {0, 0.25f, 1}},
    };
    for (const Case& c : cases)
    {
        // Declared before the collider and so destroyed after it, because the collider's transform
        // points to it. The link is set by hand, as there is no owner to take it from.
        TransformComponent parent;
        parent.SetWorldScale(c.parentScale);
        parent.SetWorldAngle(c.parentAngle);
        Collider collider;
        collider.mTransform.SetParentPointer(&parent);
        collider.mTransform.mLocal = TransformData({10, 20, 3}, {0.5f, 0.25f, 1}, 0.0f);
        collider.mTransform.mWorld.mAngle = c.colliderWorldAngle;
        collider.Shape = c.shape;
        EXPECT_FALSE(frame(collider)) << c.what;
        EXPECT_EQ(collider.Shape, c.shapeAfter) << c.what;
        ExpectNear(collider.mTransform.mLocal.mPosition, c.localPositionAfter, c.what);
        ExpectNear(collider.mTransform.mLocal.mScale, c.localScaleAfter, c.what);
        // The expected angle is 0 even for the circle whose world angle is set to 0.4: that angle
        // is not written into the local one.
        EXPECT_NEAR(collider.mTransform.mLocal.mAngle, 0.0f, kEps) << c.what;
    }

    // The gizmo: the collider takes it when it is free now and was the collider's or nobody's.
    struct GizmoCase
    {
        int current, previous, currentAfter;
    };
    // In these rows 1 is the collider, 2 is nobody and 0 is another owner. {2, 1} and {2, 2} let
    // the collider take the gizmo; {2, 0} does not, as another had it before, and {0, 2} does not,
    // as another has it now.
    for (const GizmoCase& g : std::vector<GizmoCase>{{2, 1, 1}, {2, 2, 1}, {2, 0, 2}, {0, 2, 0}})
    {
        Gizmo::Get().mCurrentOwner = g.current;
        Gizmo::Get().mPreviousOwner = g.previous;
        Collider collider;
        frame(collider);
        EXPECT_EQ(Gizmo::Get().mCurrentOwner, g.currentAfter) << g.current << "/" << g.previous;
    }
    // The gizmo outlives the test, so it goes back to its initial state.
    Gizmo::Get() = Gizmo();
    ImGui::DestroyContext(context);
}

// ---------------------------------------------------------------------------------------------------

// A real GL context with the game's line shader; one space whose camera looks at the origin, one
// world unit per pixel: world (x, y) is pixel (640 + x, 360 + y) of the 1280 x 720 frame.
class ColliderOutline : public ColliderScene
{
protected:
    // The base comes first because it deletes the singletons, and a render manager started earlier
    // would go with them. The line shader and the batch need the GL context, so that is checked
    // before they are made. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ColliderScene::SetUp();
        ASSERT_TRUE(mGL.Ok());
        ASSERT_TRUE(StartLineDrawing(mData));
        Scene::Instance()->mSpaces.push_back(mSpace);
        mSpace->PrepareLineBatch();
        AddOriginCamera(*mSpace);
    }
    // The scene's list is emptied before the base deletes the space, or it would hold a dangling
    // pointer. The render manager shuts down while mGL is still alive, since members are destroyed
    // after TearDown.
    void TearDown() override
    {
        Scene::Instance()->mSpaces.clear();
        ColliderScene::TearDown();
        RenderManager::Instance()->Shutdown();
    }

    // True when a pixel within one of (x, y) has the colour: lines are rasterised to the nearest
    // pixel centres.
    bool NearColour(float x, float y, const glm::u8vec4& colour) const
    {
        const int px = static_cast<int>(std::floor(kLineFrameWidth / 2.0f + x));
        const int py = static_cast<int>(std::floor(kLineFrameHeight / 2.0f + y));
        auto pixels = mGL.ReadPixels(px - 1, py - 1, 3, 3);
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (glm::u8vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]) == colour)
                return true;
        return false;
    }

    GLTestContext mGL{kLineFrameWidth, kLineFrameHeight};
    TempDataDir mData;
};

// An outline is red while its owner is enabled and blue when it is not.
const glm::u8vec4 kRed(255, 0, 0, 255);
const glm::u8vec4 kBlue(0, 0, 255, 255);
const glm::u8vec4 kBlack(0, 0, 0, 255);

TEST_F(ColliderOutline, ATurnedBoxIsOutlinedThroughItsCorners)
{
    GameObject* object = MakeObject("Box", {10, -5, 0}, {1, 1}, 0.5f, true);
    Collider* collider = AddCollider(object);
    collider->mTransform.mLocal.mScale = {120, 60, 1};
    collider->Initialize();

    collider->Update();
    EXPECT_EQ(mSpace->GetLineVertexCount(), 0) << "debug_draw off: no outline";

    Settings::Instance()->mDebugDraw = true;
    collider->Update();
    ASSERT_EQ(collider->Shape, OBB);
    EXPECT_EQ(mSpace->GetLineVertexCount(), 8) << "four lines";
    RenderManager::Instance()->Update();
    RenderManager::Instance()->RenderGame();

    const float c = std::cos(0.5f), s = std::sin(0.5f);
    const glm::vec2 centre(10, -5);
    // Half of 120 by 60, listed around the box so that (i + 1) % 4 is the neighbouring corner.
    // Corner 0 turned by 0.5 lies at (10 + 52.7 - 14.4, -5 + 28.8 + 26.3), about (48.3, 50.1).
    const glm::vec2 offsets[4] = {{60, 30}, {-60, 30}, {-60, -30}, {60, -30}};
    for (int i = 0; i < 4; ++i)
    {
        const glm::vec2 corner = centre + glm::vec2(c * offsets[i].x - s * offsets[i].y, s * offsets[i].x + c * offsets[i].y);
        const glm::vec2 next = centre + glm::vec2(c * offsets[(i + 1) % 4].x - s * offsets[(i + 1) % 4].y,
                                                  s * offsets[(i + 1) % 4].x + c * offsets[(i + 1) % 4].y);
        EXPECT_TRUE(NearColour(corner.x, corner.y, kRed)) << "corner " << i;
        const glm::vec2 middle = (corner + next) / 2.0f;
        EXPECT_TRUE(NearColour(middle.x, middle.y, kRed)) << "edge " << i;
    }
    EXPECT_FALSE(NearColour(centre.x, centre.y, kRed)) << "an outline, not a filled box";
    // Where the box would be without its turn, no line.
    EXPECT_FALSE(NearColour(centre.x + 60, centre.y - 30, kRed));
}

TEST_F(ColliderOutline, ACircleOfADisabledOwnerIsBlue)
{
    GameObject* object = MakeObject("Ball", {0, 0, 0}, {40, 10}, 0.0f, true);
    Collider* collider = AddCollider(object, CIRCLE);
    collider->Initialize();
    // Update is called directly, so the outline is still drawn and the flag shows in its colour.
    object->enabled = false;
    Settings::Instance()->mDebugDraw = true;
    collider->Update();
    RenderManager::Instance()->Update();
    RenderManager::Instance()->RenderGame();
    // Radius = world scale x.
    EXPECT_TRUE(NearColour(40, 0, kBlue));
    EXPECT_TRUE(NearColour(-40, 0, kBlue));
    // NearColour reaches one pixel either way, so the two calls together accept the top of the
    // circle from 38 to 41 above the centre.
    EXPECT_TRUE(NearColour(0, 40, kBlue) || NearColour(0, 39, kBlue));
    EXPECT_FALSE(NearColour(0, 10, kBlue)) << "not the world scale y";
    EXPECT_FALSE(NearColour(40, 0, kRed));
}
} // namespace
