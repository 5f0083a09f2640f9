#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Graphics/Camera.h"

// The editor's free camera: a position and a turn about the z axis. The render manager owns one.
class EditorCamera : public Camera
{
    VORLUNE_TYPE(EditorCamera, "Camera")

public:
    static constexpr float kDefaultZ = 20.0f;

    EditorCamera() = default;

    // rotate(-angle) x translate(-position).
    glm::mat4 GetViewMatrix() const;
    // Projection x view: what the editor frame draws through.
    glm::mat4 GetViewProjection() const;
    // 1280 x 720 at (0, 0, 20), no turn.
    void Reset();

    glm::vec3 mPosition{0.0f, 0.0f, kDefaultZ};
    float mAngle = 0.0f; // radians
};
