#pragma once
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
    // position is in units of the parent's scale; the result's z is 0.
    static TransformData Compose(const TransformData& parent, const TransformData& child);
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
