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

// For the tests that read debug lines back from a real GL frame: the game's shaders in the
// temporary data folder, the render manager started and a square viewport of size pixels.
inline ::testing::AssertionResult StartLineDrawing(const TempDataDir& data, int size)
{
    data.CopyGameFolder("data/shaders");
    Factory::Instance()->RegisterAll();
    if (!RenderManager::Instance()->Initialize())
        return ::testing::AssertionFailure() << "the render manager did not start";
    glViewport(0, 0, size, size);
    return ::testing::AssertionSuccess();
}

// A camera above the origin seeing size by size units: world (x, y) is pixel (size/2 + x, size/2 + y).
inline GameObject* AddOriginCamera(Space& space, int size)
{
    GameObject* camera = space.CreateObject("Camera");
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    camera->AddComponent(transform);
    transform->SetWorldPosition({0.0f, 0.0f, 20.0f});
    auto* view = Factory::Instance()->Create<CameraComponent>();
    view->GetCamera().SetSize({static_cast<float>(size), static_cast<float>(size)});
    camera->AddComponent(view);
    return camera;
}
