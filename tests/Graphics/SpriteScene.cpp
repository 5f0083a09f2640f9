/*
 * Builds small scenes for the sprite tests and reads back what they draw. SetUp starts the
 * renderer on a test context; a test then adds a space with a camera, puts drawables in it, calls
 * Frame and reads pixels counted from the window's centre. The renderer, scene and settings are
 * singletons that outlive a test, so TearDown empties and resets them for the next one.
 */
#include "SpriteScene.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/MaskRenderable.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Renderable.h"
#include "Space/Scene.h"
#include "Space/Space.h"

// The context must exist before the renderer makes GL objects, and the shaders must be in the data
// folder before it loads them. A failed assertion here skips the test's body, but TearDown still
// runs.
void SpriteScene::SetUp()
{
    ASSERT_TRUE(mGL.Ok());
    mData.CopyGameFolder("data/shaders");
    Factory::Instance()->RegisterAll();
    ASSERT_TRUE(RenderManager::Instance()->Initialize());
}

void SpriteScene::TearDown()
{
    RenderManager* renderer = RenderManager::Instance();
    // The frame lists are emptied before the spaces are deleted, so they cannot keep pointers to
    // deleted drawables. The renderer goes last, once the spaces have shut down.
    renderer->DeleteRenderTargets();
    renderer->ClearFrameLists();
    Scene* scene = Scene::Instance();
    for (Space* space : scene->mSpaces)
    {
        space->Shutdown();
        delete space;
    }
    scene->mSpaces.clear();
    renderer->Shutdown();
    Settings* settings = Settings::Instance();
    settings->mSpacePartitioning = false;
    settings->mInEditor = false;
    settings->mEditorViewport = false;
    renderer->mExposure = 1.0f;
}

CameraComponent* SpriteScene::AddCamera(Space* space, ViewportRect viewport, glm::vec2 at)
{
    GameObject* object = space->CreateObject("Camera");
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    object->AddComponent(transform);
    transform->SetWorldPosition({at, 20.0f});
    auto* camera = Factory::Instance()->Create<CameraComponent>();
    camera->GetCamera().GetViewport() = viewport;
    // The camera sees as many units as its viewport has pixels, so one unit is one pixel. A
    // viewport from 0 to 0.5 across gets half of kWidth.
    camera->GetCamera().SetSize({(viewport.right - viewport.left) * kWidth, (viewport.top - viewport.bottom) * kHeight});
    object->AddComponent(camera);
    return camera;
}

Space* SpriteScene::AddSpace(int order, bool withCamera, ViewportRect viewport, glm::vec2 cameraAt)
{
    Space* space = Factory::Instance()->Create<Space>();
    space->Order = order;
    // The scene's list holds the space from here on, and TearDown deletes it from there.
    Scene::Instance()->mSpaces.push_back(space);
    if (withCamera)
        AddCamera(space, viewport, cameraAt);
    return space;
}

// The transform gets its place, size and angle before the drawable is initialized, so Initialize
// already finds the final values.
template <class T>
T* SpriteScene::AddDrawable(Space* space, const std::string& objectName, glm::vec3 position, glm::vec2 scale,
                            float angle)
{
    GameObject* object = space->CreateObject(objectName);
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    object->AddComponent(transform);
    transform->SetWorldPosition(position);
    transform->SetWorldScale(scale);
    transform->SetWorldAngle(angle);
    T* drawable = Factory::Instance()->Create<T>();
    object->AddComponent(drawable);
    drawable->Initialize();
    return drawable;
}

// The template's body is in this source file, so other files can link only to the types listed
// here; a new drawable type needs its own line.
template Renderable* SpriteScene::AddDrawable<Renderable>(Space*, const std::string&, glm::vec3, glm::vec2, float);
template MaskRenderable* SpriteScene::AddDrawable<MaskRenderable>(Space*, const std::string&, glm::vec3, glm::vec2,
                                                                  float);

std::string SpriteScene::MakeTexture(const std::string& name, int width, int height,
                                     std::function<Rgba(int, int)> colour)
{
    // Four bytes a pixel, rows from the top without padding: in a texture 8 wide, pixel (2, 1)
    // starts at byte (8 + 2) x 4 = 40.
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const Rgba c = colour(x, y);
            for (int i = 0; i < 4; ++i)
                pixels[static_cast<size_t>((y * width + x) * 4 + i)] = c[i];
        }
    const std::string path = "./data/Textures/" + name + ".png";
    // stbi_write_png makes no folders, so an empty file is written through the data folder first
    // and then overwritten.
    mData.Write("data/Textures/" + name + ".png", "");
    EXPECT_NE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4), 0) << path;
    EXPECT_NE(ResourceManager::Instance()->Load(path), nullptr) << path;
    return path;
}

std::string SpriteScene::MakeSolidTexture(const std::string& name, Rgba colour)
{
    return MakeTexture(name, 8, 8, [colour](int, int) { return colour; });
}

void SpriteScene::Frame()
{
    RenderManager::Instance()->Update();
    RenderManager::Instance()->RenderGame();
}

SpriteScene::Rgba SpriteScene::WindowPixel(int x, int y) const
{
    // Rendering may leave another framebuffer bound, so the window is bound before reading, and it
    // stays bound afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::vector<uint8_t> px = mGL.ReadPixels(x, y, 1, 1);
    return {px[0], px[1], px[2], px[3]};
}

SpriteScene::Rgba SpriteScene::Pixel(float x, float y) const
{
    return WindowPixel(static_cast<int>(std::floor(kWidth / 2 + x)), static_cast<int>(std::floor(kHeight / 2 + y)));
}

::testing::AssertionResult Near(const glm::u8vec4& actual, const glm::u8vec4& expected, int tolerance)
{
    // Alpha is compared like the colours. The bytes are widened to int so that the difference can
    // be negative and the message prints numbers instead of characters. With a tolerance of 5, 250
    // passes for 255 and 249 does not.
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", " << int(actual.a)
                   << ") is not (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
                   << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}
