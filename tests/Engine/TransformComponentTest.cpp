/*
 * Checks the transform arithmetic first on plain TransformData, then through TransformComponent,
 * its JSON, GameObject and the inspector. A component holds a local and a world transform: the
 * world setters derive the local one against the parent, and RefreshWorldTransform goes the other
 * way, from parent and local to world. Several tests therefore set world values, change the parent
 * and refresh, to show which side is derived at which moment. The inspector test also shares the
 * Gizmo state and an ImGui context, and resets both at its end.
 */
#include <cmath>
#include <string>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>
#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/Gizmo.h"
#include "Engine/TransformComponent.h"
#include "Engine/TransformData.h"
#include "Physics/Collider.h"
#include "Support/ExpectNear.h"

namespace
{
// Tolerance for angles, which pass through float additions and subtractions and may miss the exact
// value by a few bits.
constexpr float kEps = 1e-4f;

// One composition: world is the expected result of placing child under parent, and what labels a
// failure.
struct ComposeCase
{
    const char* what;
    TransformData parent;
    TransformData child;
    TransformData world;
};

TEST(TransformData, ComposeMatricesAndInverse)
{
    const float halfPi = 1.5707963f;
    // Order is scale, rotate, then move. In "rotated and scaled" the child's (1, 1) is scaled by
    // (2, 3) to (2, 3), turned a quarter to (-3, 2) and moved by (5, -5) to (2, -3). Scales
    // multiply and angles add: 0.5 * 2 = 1, 2 * 3 = 6. The expected z position is 0 even where the
    // child has a depth of 7 or 9.
    const std::vector<ComposeCase> cases = {
        {"scaled parent", {{10, 20, 5}, {2, 4, 1}, 0}, {{1, 1, 7}, {3, 0.5f, 1}, 0.5f}, {{12, 24, 0}, {6, 2, 1}, 0.5f}},
        {"rotated parent", {{0, 0, 0}, {1, 1, 1}, halfPi}, {{1, 0, 0}, {1, 1, 1}, 0}, {{0, 1, 0}, {1, 1, 1}, halfPi}},
        {"rotated and scaled", {{5, -5, 0}, {2, 3, 1}, halfPi}, {{1, 1, 0}, {0.5f, 2, 1}, -0.25f},
         {{2, -3, 0}, {1, 6, 1}, halfPi - 0.25f}},
        {"identity parent", {}, {{3, 4, 9}, {2, 2, 1}, 1.0f}, {{3, 4, 0}, {2, 2, 1}, 1.0f}},
    };
    for (const ComposeCase& c : cases)
    {
        const TransformData world = TransformData::Compose(c.parent, c.child);
        ExpectNear(world.mPosition, c.world.mPosition, c.what);
        ExpectNear(world.mScale, c.world.mScale, c.what);
        EXPECT_NEAR(world.mAngle, c.world.mAngle, kEps) << c.what;
        // The member form of Compose has to agree with the static one, with the object as the
        // parent.
        ExpectNear(c.parent.Compose(c.child).mPosition, world.mPosition, c.what);

        // The model matrix places the child's plane position where Compose does (it keeps the
        // parent's depth, which Compose drops).
        const glm::vec4 placed = c.parent.GetMatrix() * glm::vec4(c.child.mPosition.x, c.child.mPosition.y, 0, 1);
        ExpectNear(glm::vec3(placed.x, placed.y, 0), world.mPosition, c.what);
        // And the inverse takes it back.
        const glm::vec4 back = c.parent.GetInverseMatrix() * glm::vec4(world.mPosition, 1);
        ExpectNear(glm::vec3(back.x, back.y, 0), glm::vec3(c.child.mPosition.x, c.child.mPosition.y, 0), c.what);
    }
}

// A flat object has no inverse along x, and a plain 30 / 0 would put infinity into later
// positions. The x axis gives 0 instead, while y still divides as usual: 25 / 50 = 0.5.
TEST(TransformData, InverseOfAZeroScaleGivesZeroNotInfinity)
{
    const TransformData flat({0, 0, 0}, {0, 50, 1}, 0);
    const glm::vec4 local = flat.GetInverseMatrix() * glm::vec4(30, 25, 0, 1);
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_FLOAT_EQ(local.y, 0.5f);
}

class TransformTest : public ::testing::Test
{
protected:
    TransformComponent mParent;
    TransformComponent mChild;
};

// Local position is the world offset divided by the parent's scale: 50 / 100 and 25 / 50 both give
// 0.5. GetScaledLocalPosition multiplies the scale back in, which returns (50, 25).
TEST_F(TransformTest, WorldSettersDeriveLocalValuesAgainstTheParent)
{
    mParent.SetWorldScale({100, 50});
    mChild.SetParent(&mParent);
    mChild.SetWorldPosition({50, 25, 0});
    ExpectNear(mChild.GetLocal().mPosition, {0.5f, 0.5f, 0}, "local");
    ExpectNear(mChild.GetScaledLocalPosition(), {50, 25, 0}, "scaled back");

    // With a parent scale of 0 on x the division has no answer, so local x becomes 0 whatever
    // world x was asked for.
    mParent.SetWorldScale({0, 50});
    mChild.SetWorldPosition({70, 25, 0});
    EXPECT_EQ(mChild.GetLocal().mPosition.x, 0.0f);

    // A scale of -1 reads back as 1, and z is 1 although only x and y were given.
    mChild.SetWorldScale({-1, 3});
    EXPECT_EQ(mChild.GetWorldScale(), glm::vec3(1, 3, 1));
    mChild.SetWorldAngle(0.75f);
    // Turning the parent leaves the child's stored local angle alone, so the child's world angle
    // is set again to derive it anew: 0.75 - 0.25 = 0.5.
    mParent.SetWorldAngle(0.25f);
    mChild.SetWorldAngle(0.75f);
    EXPECT_FLOAT_EQ(mChild.GetLocal().mAngle, 0.5f);
    EXPECT_FLOAT_EQ(mChild.GetComputedWorldAngle(), 0.75f);
}

// SetParent must rewrite the local values so that the object stays where it is in the world. The
// parents cover scale and rotation apart and together, since the inverse has to undo both in the
// right order.
TEST_F(TransformTest, ReparentingKeepsTheWorldValues)
{
    struct Case
    {
        const char* what;
        glm::vec3 position;
        glm::vec2 scale;
        float angle;
        bool hasParent;
    };
    const Case parents[] = {
        {"scaled", {10, 20, 0}, {2, 4}, 0, true},
        {"rotated", {-3, 8, 0}, {1, 1}, 1.2f, true},
        {"rotated and scaled", {100, -50, 2}, {0.5f, 3}, -2.0f, true},
        {"none", {}, {}, 0, false},
    };
    for (const Case& p : parents)
    {
        // Declared before the child, so it outlives the child that points to it.
        TransformComponent parent;
        parent.SetWorldPosition(p.position);
        parent.SetWorldScale(p.scale);
        parent.SetWorldAngle(p.angle);
        TransformComponent child;
        child.SetWorldPosition({7, -9, 4});
        child.SetWorldScale({6, 2});
        child.SetWorldAngle(0.3f);
        child.SetParent(p.hasParent ? &parent : nullptr);

        // Read before any refresh: these are the stored world values, which SetParent must leave
        // untouched, depth included.
        ExpectNear(child.GetWorldPosition(), {7, -9, 4}, p.what);
        ExpectNear(child.GetWorldScale(), {6, 2, 1}, p.what);
        EXPECT_NEAR(child.GetWorldAngle(), 0.3f, kEps) << p.what;
        // Recomposing from the new local values lands where the object was (z aside).
        child.RefreshWorldTransform();
        // Composing with a parent sets z to 0, so the depth of 4 survives the refresh only for the
        // object without a parent.
        ExpectNear(child.GetWorldPosition(), {7, -9, p.hasParent ? 0.0f : 4.0f}, p.what);
        ExpectNear(child.GetWorldScale(), {6, 2, 1}, p.what);
        EXPECT_NEAR(child.GetWorldAngle(), 0.3f, kEps) << p.what;
        // Without a parent there is nothing to be relative to, so local and world hold the same
        // values.
        if (!p.hasParent)
        {
            ExpectNear(child.GetLocal().mPosition, child.GetWorldPosition(), p.what);
            EXPECT_EQ(child.GetLocal().mScale.z, 1.0f);
        }
    }
}

// Moving a parent does not push anything to its children. The child's local (5, 5) was derived
// with the parent at the origin, so after the parent moves to (10, 0) the old world position stays
// until the refresh adds the two to (15, 5).
TEST_F(TransformTest, AChildDoesNotFollowItsParentUntilRefreshed)
{
    mChild.SetWorldPosition({5, 5, 0});
    mChild.SetParent(&mParent);
    mParent.SetWorldPosition({10, 0, 0});
    ExpectNear(mChild.GetWorldPosition(), {5, 5, 0}, "game frame");
    mChild.RefreshWorldTransform();
    ExpectNear(mChild.GetWorldPosition(), {15, 5, 0}, "editor refresh");
}

TEST(TransformJson, WritesWorldValuesAndReadsThemIntoBoth)
{
    TransformComponent transform;
    transform.SetWorldPosition({1, 2, 3});
    transform.SetWorldScale({4, 5});
    transform.SetWorldAngle(0.25f);
    nlohmann::json j;
    transform.ToJson(j);
    EXPECT_EQ(j["world_transform"].dump(), R"({"Orientation":0.25,"Position":[1.0,2.0,3.0],"Scale":[4.0,5.0]})");

    struct Case
    {
        const char* json;
        glm::vec3 position;
        glm::vec3 scale;
    };
    // A position with fewer than three numbers is ignored as a whole, while numbers beyond the
    // third are dropped. A scale needs two; a third is not used, so z stays 1. A missing key
    // leaves the old value.
    const Case cases[] = {
        {R"({"world_transform": {"Position": [1, 2]}})", {9, 9, 9}, {1, 1, 1}},
        {R"({"world_transform": {"Scale": [4, 5, 6]}})", {9, 9, 9}, {4, 5, 1}},
        {R"({"world_transform": {"Position": [1, 2, 3, 4], "Scale": [7]}})", {1, 2, 3}, {1, 1, 1}},
        {R"({"name": "T"})", {9, 9, 9}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        TransformComponent read;
        // A start value that none of the inputs contain, so a position that was kept can be told
        // from one that was read.
        read.SetWorldPosition({9, 9, 9});
        read.FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(read.GetWorldPosition(), c.position) << c.json;
        // No parent is set here, so reading has to fill the local position as well; a later
        // refresh would otherwise bring the old one back.
        EXPECT_EQ(read.GetLocal().mPosition, c.position) << c.json;
        EXPECT_EQ(read.GetWorldScale(), c.scale) << c.json;
    }
}

TEST(TransformObject, AdoptedChildKeepsItsWorldPositionAndCopiesKeepPosition)
{
    Factory::Instance()->RegisterAll();
    GameObject parent;
    auto* parentTransform = static_cast<TransformComponent*>(parent.AddComponent(new TransformComponent()));
    parentTransform->SetWorldPosition({100, 0, 0});
    parentTransform->SetWorldScale({2, 2});
    parentTransform->SetWorldAngle(0.5f);
    GameObject child;
    auto* childTransform = static_cast<TransformComponent*>(child.AddComponent(new TransformComponent()));
    childTransform->SetWorldPosition({10, 20, 0});
    // Adopting the object also links the two transforms, and goes through the same rule as
    // SetParent: the world position stays although the parent is moved, scaled and turned.
    parent.AddChild(&child);
    EXPECT_EQ(childTransform->GetParent(), parentTransform);
    ExpectNear(childTransform->GetWorldPosition(), {10, 20, 0}, "adopted");

    // The clone comes back as a raw pointer that the caller owns. It carries scale and angle over
    // but starts at the origin with no parent.
    std::unique_ptr<IComp> copy(parentTransform->CloneComponent());
    auto* copied = static_cast<TransformComponent*>(copy.get());
    EXPECT_EQ(copied->GetParent(), nullptr);
    ExpectNear(copied->GetWorldPosition(), {0, 0, 0}, "copy position");
    ExpectNear(copied->GetWorldScale(), {2, 2, 1}, "copy scale");
    EXPECT_FLOAT_EQ(copied->GetLocal().mAngle, 0.5f);
}

TEST(TransformObject, InitializeSetsTheGridFieldsAndTheColliderOffset)
{
    struct Case
    {
        const char* what;
        glm::vec3 colliderOffset; // collider's local position in units of the transform's scale
        bool offsetFlag;
    };
    const Case cases[] = {
        {"collider on the object", {0, 0, 0}, false},
        {"collider offset by half a unit", {0, 0.5f, 0}, true},
    };
    for (const Case& c : cases)
    {
        GameObject object;
        auto* transform = static_cast<TransformComponent*>(object.AddComponent(new TransformComponent()));
        // Grid fields cut toward zero: 10.7 gives 10 and -3.9 gives -3, where rounding down would
        // give -4.
        transform->SetWorldPosition({10.7f, -3.9f, 0});
        transform->SetWorldScale({9, 4});
        auto* collider = static_cast<Collider*>(object.AddComponent(new Collider()));
        // Written straight into the local transform, past the setters, so the collider's world
        // values stay stale until Initialize links it to the object's transform. Its height is
        // then 3 * 4 = 12 and its width 1 * 9 = 9.
        collider->mTransform.mLocal.mPosition = c.colliderOffset;
        collider->mTransform.mLocal.mScale = {1, 3, 1};
        // Has to come after the collider is added and sized, because the half sizes and the offset
        // flag are taken from it.
        transform->Initialize();
        EXPECT_EQ(object.mGridX, 10) << c.what;
        EXPECT_EQ(object.mGridY, -3) << c.what;
        EXPECT_EQ(object.mHalfWidth, 4) << c.what;  // 9 / 2
        EXPECT_EQ(object.mHalfHeight, 6) << c.what; // the collider's 12 / 2
        EXPECT_EQ(object.mColliderOffset, c.offsetFlag) << c.what;
        EXPECT_EQ(collider->mTransform.GetParent(), transform) << c.what;
    }
}
} // namespace

namespace
{
// The inspector in a real ImGui frame: nothing edited returns false, and the gizmo (token 2 free,
// 0 transform, 1 collider) is taken only when free and not driven by the collider last frame.
TEST(TransformInspector, TakesTheGizmoByItsOwnerToken)
{
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::GetIO().DisplaySize = ImVec2(640, 480);
    // Keeps ImGui from writing its layout file into the working directory.
    ImGui::GetIO().IniFilename = nullptr;
    // No render backend is attached to build the font atlas, and NewFrame needs one that is built.
    ImGui::GetIO().Fonts->Build();

    struct Case
    {
        int current, previous, currentAfter;
    };
    // The third row is the refusal: the gizmo is free now, but the collider held it last frame, so
    // it stays free. In the last row the transform already owns it and keeps it.
    const Case cases[] = {{2, 0, 0}, {2, 2, 0}, {2, 1, 2}, {0, 0, 0}};
    for (const Case& c : cases)
    {
        Gizmo::Get().mCurrentOwner = c.current;
        Gizmo::Get().mPreviousOwner = c.previous;
        TransformComponent transform;
        transform.SetWorldPosition({3, 4, 5});
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        // Widgets may be submitted only between NewFrame and Render, inside the window opened by
        // Begin.
        EXPECT_FALSE(transform.Edit());
        ImGui::End();
        ImGui::Render();
        EXPECT_EQ(Gizmo::Get().mCurrentOwner, c.currentAfter) << c.current << "/" << c.previous;
        EXPECT_EQ(transform.GetWorldPosition(), glm::vec3(3, 4, 5));
    }
    // The gizmo state is shared by the whole process; a left-over owner would change what later
    // tests see.
    Gizmo::Get() = Gizmo();
    ImGui::DestroyContext(context);
}
} // namespace
