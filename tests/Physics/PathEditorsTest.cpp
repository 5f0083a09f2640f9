#include <algorithm>
#include <iterator>

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "Core/Factory.h"
#include "Engine/InputManager.h"
#include "Graphics/RenderManager.h"
#include "Physics/Path2D.h"
#include "Physics/SplineComp.h"
#include "Space/Scene.h"
#include "Support/ImGuiTestContext.h"

namespace
{
// Real ImGui frames around the inspectors, with the input manager's key and button state set as
// its event pump leaves it. The editor camera at its start shows one world unit per window pixel
// around the origin, so the mouse's world position is its position from the window centre.
class PathEditorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Scene::Instance()->GetOrCreateSpace("Main");
        Release();
    }
    void TearDown() override
    {
        Release();
        Scene::Instance()->Clear();
        ImGui::DestroyContext(mContext);
    }
    static void Release()
    {
        InputManager& input = *InputManager::Instance();
        std::fill(std::begin(input.mKeys), std::end(input.mKeys), false);
        std::fill(std::begin(input.mPrevKeys), std::end(input.mPrevKeys), false);
        std::fill(std::begin(input.mMouseButtons), std::end(input.mMouseButtons), false);
        std::fill(std::begin(input.mPrevMouseButtons), std::end(input.mPrevMouseButtons), false);
    }
    // Down this frame; held too when it was down the frame before.
    static void Key(SDL_Scancode key, bool held)
    {
        InputManager::Instance()->mKeys[key] = true;
        InputManager::Instance()->mPrevKeys[key] = held;
    }
    static void Button(int button, bool held)
    {
        InputManager::Instance()->mMouseButtons[button] = true;
        InputManager::Instance()->mPrevMouseButtons[button] = held;
    }
    template <class Body>
    static bool Frame(Body body)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        const bool ended = body();
        ImGui::End();
        ImGui::Render();
        return ended;
    }

    ImGuiContext* mContext = MakeImGuiContext();
};

TEST_F(PathEditorsTest, SplineShiftClickAddsASelectedPointAndCtrlRightDragsIt)
{
    const glm::vec2 mouse = InputManager::Instance()->GetMousePosition();
    SplineComp spline;
    spline.AddPoint({mouse + glm::vec2(2, 2), 0}); // under the mouse, so the same click selects it first
    Key(SDL_SCANCODE_LSHIFT, true);
    Button(1, false);
    EXPECT_TRUE(Frame([&] { return spline.Edit(); }));
    ASSERT_EQ(spline.mPoints.size(), 2u);
    EXPECT_EQ(spline.mSelected, 1) << "the new point wins over the selection click";
    EXPECT_NEAR(spline.mPoints[1].x, mouse.x, 1e-3f);
    EXPECT_NEAR(spline.mPoints[1].y, mouse.y, 1e-3f);

    Release();
    spline.mPoints[1] = {50, 60, 7, 12};
    Key(SDL_SCANCODE_LCTRL, true);
    Button(3, true);
    EXPECT_FALSE(Frame([&] { return spline.Edit(); }));
    EXPECT_NEAR(spline.mPoints[1].x, mouse.x, 1e-3f);
    EXPECT_EQ(spline.mPoints[1].z, 0.0f);
    EXPECT_EQ(spline.mPoints[1].length, 12.0f) << "its length value stays";

    // With four points the inspector keeps the lengths up to date.
    Release();
    spline.AddPoint({100, 0, 0});
    spline.AddPoint({200, 50, 0});
    Frame([&] { return spline.Edit(); });
    EXPECT_GT(spline.mTotalLength, 0.0f);
    EXPECT_FLOAT_EQ(spline.mTotalLength, spline.mPoints[1].length);
}

TEST_F(PathEditorsTest, PathAddsPointsWithShiftAndTheLeftButtonHeldWhileItsHeaderIsOpen)
{
    Path2D path;
    path.mNextPointTime = 3.0f;
    Key(SDL_SCANCODE_LSHIFT, true);
    Button(1, true);
    EXPECT_FALSE(Frame([&] { return path.Edit(); })) << "the header starts closed";
    EXPECT_TRUE(path.mPoints.empty());
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_TRUE(Frame([&] {
            ImGui::GetStateStorage()->SetInt(ImGui::GetID("Add Points"), 1);
            return path.Edit();
        }));
    ASSERT_EQ(path.mPoints.size(), 2u);
    EXPECT_EQ(path.mPoints[0].time, 3.0f);
    EXPECT_EQ(path.mPoints[1].time, 4.0f);
    EXPECT_EQ(path.mNextPointTime, 5.0f);
    EXPECT_EQ(path.mPoints[1].z, 0.0f);
}
} // namespace
