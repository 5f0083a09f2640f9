#pragma once
#include <cstdint>

// What the collision pass does with a pair of groups. Any other stored value is treated as Resolve.
struct CollisionPolicy
{
    static constexpr int32_t Ignore = 1;
    static constexpr int32_t DetectButNotResolve = 2; // contacts reported, nothing moved
    static constexpr int32_t Resolve = 3;
};
