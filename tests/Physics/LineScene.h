#pragma once
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/RenderManager.h"
#include "Space/Space.h"
#include "Support/TempDataDir.h"

// The render manager draws its frame at the window's size, the stored 1280 x 720 while no window
// is made: the tests' GL contexts are that size.
constexpr int kLineFrameWidth = 1280;
constexpr int kLineFrameHeight = 720;

// For the tests that read debug lines back from a real GL frame: the game's shaders in the
// temporary data folder, the render manager started and a viewport of the size (the whole frame
// unless the test draws the lines itself).
inline ::testing::AssertionResult StartLineDrawing(const TempDataDir& data, int width = kLineFrameWidth,
                                                   int height = kLineFrameHeight)
{
    data.CopyGameFolder("data/shaders");
    Factory::Instance()->RegisterAll();
    if (!RenderManager::Instance()->Initialize())
        return ::testing::AssertionFailure() << "the render manager did not start";
    glViewport(0, 0, width, height);
    return ::testing::AssertionSuccess();
}

// A camera above the origin seeing the frame's size in units: world (x, y) is pixel (640 + x, 360 + y).
inline GameObject* AddOriginCamera(Space& space)
{
    GameObject* camera = space.CreateObject("Camera");
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    camera->AddComponent(transform);
    transform->SetWorldPosition({0.0f, 0.0f, 20.0f});
    auto* view = Factory::Instance()->Create<CameraComponent>();
    view->GetCamera().SetSize({static_cast<float>(kLineFrameWidth), static_cast<float>(kLineFrameHeight)});
    camera->AddComponent(view);
    return camera;
}
