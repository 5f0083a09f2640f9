#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/gtc/type_precision.hpp>
#include <gtest/gtest.h>

#include "Graphics/Camera.h"
#include "Support/GLTestContext.h"
#include "Support/TempDataDir.h"

class CameraComponent;
class GameObject;
class Renderable;
class Space;

// A real GL context of the window's stored size (1280 x 720 while no window is made, which is the
// size the render manager draws at), the game's shaders, an initialised render manager and the
// scene's spaces made here. Cameras see one world unit per pixel from z 20: world (x, y) is
// window pixel (640 + x, 360 + y).
class SpriteScene : public ::testing::Test
{
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    using Rgba = glm::u8vec4;
    static constexpr Rgba kBackground{0, 0, 0, 255};

    void SetUp() override;
    void TearDown() override;

    // A space in the scene; with a camera at (x, y, 20) whose viewport is the given rectangle and
    // whose view is the viewport's size in pixels.
    Space* AddSpace(int order, bool withCamera = true, ViewportRect viewport = {0, 0, 1, 1},
                    glm::vec2 cameraAt = {0, 0});
    CameraComponent* AddCamera(Space* space, ViewportRect viewport, glm::vec2 at);
    // An object with a transform and a component of type T, initialised.
    template <class T>
    T* AddDrawable(Space* space, const std::string& objectName, glm::vec3 position, glm::vec2 scale, float angle = 0);
    // A PNG of the size, pixel (x, y) from the top-left by colour(x, y), loaded as
    // "./data/Textures/<name>.png"; answers that path.
    std::string MakeTexture(const std::string& name, int width, int height, std::function<Rgba(int, int)> colour);
    std::string MakeSolidTexture(const std::string& name, Rgba colour);
    // The engine's frame: the render manager's update, then the game frame.
    static void Frame();
    // The window pixel under world (x, y) of a full-window camera at the origin.
    Rgba Pixel(float x, float y) const;
    Rgba WindowPixel(int x, int y) const;

    GLTestContext mGL{kWidth, kHeight};
    TempDataDir mData;
};

// Each channel within tolerance.
::testing::AssertionResult Near(const glm::u8vec4& actual, const glm::u8vec4& expected, int tolerance = 2);
