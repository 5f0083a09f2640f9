/*
 * Checks glm vectors against expected values within a tolerance. The checks do not stop the test,
 * so each component that is off by more than eps reports its own failure.
 */
#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

// Component-wise EXPECT_NEAR for glm vectors, naming the case.
inline void ExpectNear(const glm::vec2& actual, const glm::vec2& expected, const std::string& what, float eps = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
}

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what, float eps = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.z, expected.z, eps) << what;
}
