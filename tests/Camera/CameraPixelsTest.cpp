#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "CameraTestLevel.h"
#include "Engine/Window.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/CameraPurificationState.h"
#include "Game/Camera/CameraStaticState.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
// The world point the camera is sent to; half units put the box's lines on pixel centres at one
// unit per pixel.
const glm::vec3 kPoint{300.5f, 200.5f, 0.0f};
constexpr int kBoxSize = 100;

struct Span
{
    int first = -1;
    int last = -1;
    int Width() const { return last - first; }
    float Centre() const { return (first + last) * 0.5f; }
};

// Draws the box for the next frame, runs it and finds the box's red columns on the window row
// through its middle. The frame is read from the back buffer, which Mesa's software swap leaves
// holding the frame just shown.
Span DrawBoxAndMeasure(CameraTestLevel& level, int row)
{
    Scene::Instance()->GetFirstSpace()->DrawDebugBox(kPoint, kBoxSize, kBoxSize, {1.0f, 0.0f, 0.0f, 1.0f});
    level.Step(1);
    const int width = Window::Instance()->GetWidth();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, row, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Span span;
    for (int x = 0; x < width; ++x)
    {
        const unsigned char* p = &pixels[static_cast<size_t>(x) * 4];
        if (p[0] > 128 && p[1] < 64 && p[2] < 64)
        {
            if (span.first < 0)
                span.first = x;
            span.last = x;
        }
    }
    return span;
}

TEST(CameraPixels, StaticBlendCentresThePointAndThePurificationZoomDoublesIt)
{
    CameraTestLevel level;
    ASSERT_TRUE(level.Started());
    ASSERT_EQ(Window::Instance()->GetWidth(), 1280);
    ASSERT_EQ(Window::Instance()->GetHeight(), 720);
    CameraMachine* machine = level.Machine();
    level.PlacePlayer({kPoint.x, kPoint.y});

    // Before: the camera at the origin shows the box 300 pixels right of the centre.
    machine->ChangeState("CameraStaticState");
    machine->mTransitionTime = 0.0f;
    level.Step(1);
    const int row = 360 + 200;
    Span before = DrawBoxAndMeasure(level, row);
    EXPECT_EQ(before.Width(), kBoxSize);
    EXPECT_NEAR(before.Centre(), 640.0f + 300.0f, 1.0f);

    // A ten-second static blend onto the point: it ends within a pixel of it.
    machine->ChangeState("CameraFollowStateIdle");
    level.Step(1);
    auto* still = machine->FindCameraState<CameraStaticState>();
    still->mFocusPosition = {glm::vec2(kPoint) - glm::vec2(0.5f), 0.0f};
    still->mFocusSize = {1280.0f, 720.0f};
    level.PlaceCamera({0, 0, 20});
    level.SetViewSize({1280.0f, 720.0f});
    machine->mTransitionTime = 10.0f;
    machine->ChangeState("CameraStaticState");
    level.Step(600);
    Span centred = DrawBoxAndMeasure(level, 360);
    EXPECT_EQ(centred.Width(), kBoxSize);
    EXPECT_NEAR(centred.Centre(), 640.0f, 1.0f);

    // The purification zoom halves the view over four seconds: the box is twice as wide.
    machine->FindCameraState<CameraPurificationState>()->SetReturnState("CameraStaticState");
    machine->ChangeState("CameraPurificationState");
    level.Step(240);
    Span zoomed = DrawBoxAndMeasure(level, 360);
    EXPECT_NEAR(zoomed.Width(), 2 * kBoxSize, 2.0f);
    EXPECT_NEAR(zoomed.Centre(), 640.0f, 2.0f);
}
} // namespace
