#include "Graphics/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Window.h"

namespace
{
constexpr float kNear = 0.01f;
constexpr float kFar = 1000.0f;
} // namespace

Camera::Camera()
{
    name = "Camera";
    MeasureSizeToWindow();
}

glm::vec4 Camera::GetOrthoBounds() const
{
    const glm::vec2 half = mViewRectangle * 0.5f;
    return {-half.x, half.x, -half.y, half.y};
}

glm::mat4 Camera::GetProjection() const
{
    const glm::vec4 bounds = GetOrthoBounds();
    return glm::ortho(bounds.x, bounds.y, bounds.z, bounds.w, kNear, kFar);
}

void Camera::MeasureSizeToWindow()
{
    // A window of no size (minimised, not made yet) counts as one pixel: the ratio stays finite.
    const Window* window = Window::Instance();
    const float width = static_cast<float>(std::max(window->GetWidth(), 1));
    const float height = static_cast<float>(std::max(window->GetHeight(), 1));
    mSizeToWindow = mViewRectangle / glm::vec2(width, height);
}
