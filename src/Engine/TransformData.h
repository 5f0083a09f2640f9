#pragma once
#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

// Position, scale (z always 1) and angle (radians, counter-clockwise about z) of a transform.
struct TransformData
{
    TransformData() = default;
    TransformData(const glm::vec3& position, const glm::vec3& scale, float angle)
        : mPosition(position), mScale(scale), mAngle(angle)
    {
    }

    // World values of a child from its parent's world values and its own local ones. The child's
    // position is in units of the parent's scale; the result's z is 0. Here, so that the collision
    // pass's refreshes after every push inline it.
    static TransformData Compose(const TransformData& parent, const TransformData& child)
    {
        // Most parents are not turned: cos(±0) is 1 and sin(±0) is the zero itself, exactly.
        const bool turned = parent.mAngle != 0.0f;
        const float c = turned ? std::cos(parent.mAngle) : 1.0f;
        const float s = turned ? std::sin(parent.mAngle) : parent.mAngle;
        const float u = parent.mScale.x * child.mPosition.x;
        const float v = parent.mScale.y * child.mPosition.y;
        TransformData world;
        world.mPosition = {parent.mPosition.x + c * u - s * v, parent.mPosition.y + s * u + c * v, 0.0f};
        world.mScale = {parent.mScale.x * child.mScale.x, parent.mScale.y * child.mScale.y, 1.0f};
        world.mAngle = parent.mAngle + child.mAngle;
        return world;
    }
    TransformData Compose(const TransformData& child) const { return Compose(*this, child); }

    // translate * rotate(z) * scale(x, y, 1)
    glm::mat4 GetMatrix() const;
    // scale(1/x, 1/y, 1) * rotate(-angle) * translate(-x, -y, 0); 1/0 is taken as 0.
    glm::mat4 GetInverseMatrix() const;

    glm::vec3 mPosition{0.0f, 0.0f, 0.0f};
    glm::vec3 mScale{1.0f, 1.0f, 1.0f};
    float mAngle = 0.0f;
};

// 1/s, or 0 for a zero scale so conversions never give infinities.
inline float SafeInverse(float s)
{
    return s == 0.0f ? 0.0f : 1.0f / s;
}
