/*
 * Builds the local-to-parent matrix and its inverse in x and y; the factor multiplied in last acts
 * on a point first.
 */
#include "Engine/TransformData.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

glm::mat4 TransformData::GetMatrix() const
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), mPosition);
    m = glm::rotate(m, mAngle, glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(m, glm::vec3(mScale.x, mScale.y, 1.0f));
}

glm::mat4 TransformData::GetInverseMatrix() const
{
    // Scale 0 flattens that axis to 0 instead of dividing by zero.
    glm::mat4 m = glm::scale(glm::mat4(1.0f), glm::vec3(SafeInverse(mScale.x), SafeInverse(mScale.y), 1.0f));
    m = glm::rotate(m, -mAngle, glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::translate(m, glm::vec3(-mPosition.x, -mPosition.y, 0.0f));
}
