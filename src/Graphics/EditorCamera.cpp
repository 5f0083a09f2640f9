/*
 * Builds the view that undoes the editor camera's placement, then puts it behind the projection.
 */
#include "Graphics/EditorCamera.h"

#include <glm/gtc/matrix_transform.hpp>

glm::mat4 EditorCamera::GetViewMatrix() const
{
    // The shift acts first, so the world turns about the camera.
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), -mAngle, glm::vec3(0.0f, 0.0f, 1.0f));
    return turn * glm::translate(glm::mat4(1.0f), -mPosition);
}

glm::mat4 EditorCamera::GetViewProjection() const
{
    return GetProjection() * GetViewMatrix();
}

void EditorCamera::Reset()
{
    mViewRectangle = {1280.0f, 720.0f};
    mPosition = {0.0f, 0.0f, kDefaultZ};
    mAngle = 0.0f;
}
