#include "Engine/TransformData.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

TransformData TransformData::Compose(const TransformData& parent, const TransformData& child)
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

glm::mat4 TransformData::GetMatrix() const
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), mPosition);
    m = glm::rotate(m, mAngle, glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(m, glm::vec3(mScale.x, mScale.y, 1.0f));
}

glm::mat4 TransformData::GetInverseMatrix() const
{
    glm::mat4 m = glm::scale(glm::mat4(1.0f), glm::vec3(SafeInverse(mScale.x), SafeInverse(mScale.y), 1.0f));
    m = glm::rotate(m, -mAngle, glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::translate(m, glm::vec3(-mPosition.x, -mPosition.y, 0.0f));
}
